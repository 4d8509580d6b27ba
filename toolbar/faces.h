// Sizes of what the toolbar's owner-drawn buttons show.
#pragma once

#include "app/scale.h"

// Each face icon is loaded as an image of this size and drawn at the
// smaller one, both following the DPI. At 96 DPI the drawn size is the
// system's icon size, which the toolbar uses there as it always has.
constexpr int kFaceImageSize = 38;
constexpr int kFaceDrawnSize = 32;
// The colour swatch's margin inside its button.
constexpr int kSwatchInset = 5;

constexpr int FaceImageSize(int dpi) {
    return Scaled(kFaceImageSize, dpi);
}
constexpr int FaceDrawnSize(int dpi) {
    return Scaled(kFaceDrawnSize, dpi);
}
constexpr int SwatchInset(int dpi) {
    return Scaled(kSwatchInset, dpi);
}
