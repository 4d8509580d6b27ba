// The toolbar's client area and buttons at any DPI, always worked out from
// the one layout the dialog manager made at creation: a layout rescaled
// from the last one would drift by a pixel here and there over a few
// changes of scale, and one measured from the window would take in what
// the system did to its frame meanwhile.
#pragma once

#include <array>

#include "base/scale.h"
#include "toolbar/placement.h"

constexpr int kMaxToolbarButtons = 8;

// A button by its control number, in client coordinates.
struct LaidButton {
    int id;
    ScreenRect rect;

    constexpr bool operator==(const LaidButton&) const = default;
};

struct ToolbarLayout {
    // The DPI the rest was laid out at.
    int dpi = kReferenceDpi;
    int clientWidth = 0;
    int clientHeight = 0;
    std::array<LaidButton, kMaxToolbarButtons> buttons = {};
    int buttonCount = 0;

    constexpr bool operator==(const ToolbarLayout&) const = default;
};

// Edges, not sizes, are rescaled, so the gaps between the buttons keep
// their proportions and the row its ends.
constexpr ScreenRect RescaledRect(const ScreenRect& r, int toDpi, int fromDpi) {
    return {Rescaled(r.left, toDpi, fromDpi), Rescaled(r.top, toDpi, fromDpi),
            Rescaled(r.right, toDpi, fromDpi), Rescaled(r.bottom, toDpi, fromDpi)};
}

// The layout made at creation, as it comes to at another DPI; at the DPI
// of creation, exactly that layout.
constexpr ToolbarLayout ToolbarLayoutAt(const ToolbarLayout& made, int dpi) {
    ToolbarLayout at = made;
    at.dpi = dpi;
    at.clientWidth = Rescaled(made.clientWidth, dpi, made.dpi);
    at.clientHeight = Rescaled(made.clientHeight, dpi, made.dpi);
    for (int i = 0; i < made.buttonCount; ++i) {
        at.buttons[i].rect = RescaledRect(made.buttons[i].rect, dpi, made.dpi);
    }
    return at;
}
