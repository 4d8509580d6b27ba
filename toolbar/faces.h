// The toolbar's buttons: what each asks for, and the sizes of what their
// owner-drawn faces show.
#pragma once

#include "base/scale.h"
#include "drawing/tools.h"
#include "state/command.h"
#include "res/resource.h"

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

// The tool button's face for each tool, in the tool table's order.
constexpr int ToolFaceIcon(ToolMode mode) {
    constexpr int kIcons[] = {IDI_PEN, IDI_PENCIL, IDI_BRUSH, IDI_ERASER, IDI_LASER};
    return kIcons[static_cast<int>(mode) - 1];
}

// The close box comes to a dialog as IDCANCEL.
constexpr int kCloseBoxId = 2;

// What each button asks for, and the close box, which ends the program.
constexpr Command CommandOfButton(int id) {
    switch (id) {
        case IDC_BTN_SETTINGS:
            return Command::Settings;
        case IDC_BTN_CAPTURE:
            return Command::Capture;
        case IDC_BTN_TOOL:
            return Command::NextTool;
        case IDC_BTN_COLOUR:
            return Command::NextColour;
        case IDC_BTN_CLEAR:
            return Command::Clear;
        case kCloseBoxId:
            return Command::Exit;
    }
    return Command::None;
}
