// Where the toolbar rests and when it slides out of the way.
#pragma once

#include <algorithm>

#include "app/scale.h"

struct ScreenPoint {
    int x;
    int y;
};

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

enum class ToolbarSlide { In, Out };

// While in, the toolbar's left edge lies 225 px from the right screen edge,
// or its own width where that is more (its dialog units grow with the DPI),
// so it never reaches past the edge. While out, only a strip is left.
constexpr int kSlideInDistance = 225;
constexpr int kSlidOutStrip = 3;
constexpr int kAboveWorkAreaBottom = 60;
constexpr int kHoldMargin = 10;

// The work area as the platform reports it, cut to the primary screen
// (0, 0, width, height). A report that outlives a change of the screen's
// size, or one of another monitor, would otherwise put the toolbar beyond
// the screen; where nothing of it lies on the screen, the screen serves.
constexpr ScreenRect WorkAreaOnScreen(const ScreenRect& reported, int screenWidth,
                                      int screenHeight) {
    ScreenRect cut{std::max(reported.left, 0), std::max(reported.top, 0),
                   std::min(reported.right, screenWidth), std::min(reported.bottom, screenHeight)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) {
        return {0, 0, screenWidth, screenHeight};
    }
    return cut;
}

// x counts from the full screen width, so a taskbar at the right does not
// shift it; y sits a fixed distance above the bottom of the work area on the
// screen, whatever the toolbar's own height. Lengths other than the
// toolbar's own width follow the DPI.
constexpr ScreenPoint ToolbarPlace(ToolbarSlide slide, int screenWidth, int screenHeight,
                                   const ScreenRect& workArea, int toolbarWidth, int dpi) {
    int distance = slide == ToolbarSlide::In ? std::max(kSlideInDistance, toolbarWidth)
                                             : Scaled(kSlidOutStrip, dpi);
    ScreenRect onScreen = WorkAreaOnScreen(workArea, screenWidth, screenHeight);
    return {screenWidth - distance, onScreen.bottom - Scaled(kAboveWorkAreaBottom, dpi)};
}

// The pointer holds the toolbar in while it is within the margin of its
// window; left and top edges belong to the area, right and bottom do not.
constexpr bool PointerHoldsToolbar(const ScreenRect& window, const ScreenPoint& pointer, int dpi) {
    int margin = Scaled(kHoldMargin, dpi);
    ScreenRect grown{window.left - margin, window.top - margin, window.right + margin,
                     window.bottom + margin};
    return pointer.x >= grown.left && pointer.x < grown.right && pointer.y >= grown.top &&
           pointer.y < grown.bottom;
}
