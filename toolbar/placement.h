// Where the toolbar rests and when it slides out of the way.
#pragma once

#include <algorithm>
#include <optional>

#include "base/scale.h"

struct ScreenPoint {
    int x;
    int y;
};

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const ScreenRect&) const = default;
};

// What two rectangles share; empty where they do not meet.
constexpr ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

enum class ToolbarSlide { In, Out };

// While in, the toolbar's left edge lies 225 px from the right screen edge,
// or its own width where that is more (its dialog units grow with the DPI),
// so it never reaches past the edge. While out, only a strip is left.
constexpr int kSlideInDistance = 225;
constexpr int kSlidOutStrip = 3;
// 3 px is about 1 mm on a large panel, against its bezel: no finger hits it.
constexpr int kSlidOutTouchStrip = 24;
constexpr int kAboveWorkAreaBottom = 60;
constexpr int kHoldMargin = 10;

// The work area as the platform reports it, cut to the primary screen
// (0, 0, width, height). A report that outlives a change of the screen's
// size, or one of another monitor, would otherwise put the toolbar beyond
// the screen; where nothing of it lies on the screen, the screen serves.
constexpr ScreenRect WorkAreaOnScreen(const ScreenRect& reported, int screenWidth,
                                      int screenHeight) {
    ScreenRect screen{0, 0, screenWidth, screenHeight};
    ScreenRect cut = Intersection(reported, screen);
    return cut.Empty() ? screen : cut;
}

// The strip that shows and takes the pointer while the toolbar is out: wide
// enough for a finger where the system reports a touch digitizer (it counts
// the touches it can tell apart, 0 where it has none).
constexpr int SlidOutStrip(int maximumTouches, int dpi) {
    return Scaled(maximumTouches > 0 ? kSlidOutTouchStrip : kSlidOutStrip, dpi);
}

// x counts from the full screen width, so a taskbar at the right does not
// shift it; y sits a fixed distance above the bottom of the work area on the
// screen, whatever the toolbar's own height. Lengths other than the
// toolbar's own width follow the DPI.
constexpr ScreenPoint ToolbarPlace(ToolbarSlide slide, int screenWidth, int screenHeight,
                                   const ScreenRect& workArea, int toolbarWidth, int dpi,
                                   int maximumTouches) {
    int distance = slide == ToolbarSlide::In ? std::max(kSlideInDistance, toolbarWidth)
                                             : SlidOutStrip(maximumTouches, dpi);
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

// Slid out, the toolbar reaches past the primary screen's right edge, where
// a second monitor often lies: there it would show over that monitor's
// picture and take its pointer. So its window is cut to what lies on the
// primary screen, in window coordinates (frame and caption included). Slid
// in, or where nothing of it reaches a part of the desktop beyond the
// primary screen (one monitor), it keeps its whole window: none. The
// desktop is the virtual screen, the rectangle around every monitor.
constexpr std::optional<ScreenRect> ToolbarCut(ToolbarSlide slide, const ScreenRect& window,
                                               const ScreenRect& screen,
                                               const ScreenRect& desktop) {
    if (slide == ToolbarSlide::In) {
        return std::nullopt;
    }
    auto inside = [](const ScreenRect& a, const ScreenRect& b) {
        return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    ScreenRect onDesktop = Intersection(window, desktop);
    if (onDesktop.Empty() || inside(onDesktop, screen)) {
        return std::nullopt;
    }
    ScreenRect onScreen = Intersection(window, screen);
    if (onScreen.Empty()) {
        return ScreenRect{0, 0, 0, 0};  // nothing of it on the primary screen
    }
    return ScreenRect{onScreen.left - window.left, onScreen.top - window.top,
                      onScreen.right - window.left, onScreen.bottom - window.top};
}

// The down arrow of a maximised window's vertical scroll bar, as the system
// draws it at the primary screen's DPI: its size in pixels.
struct ScrollArrow {
    int width;   // SM_CXVSCROLL
    int height;  // SM_CYVSCROLL
};

// That arrow's square at the lower right corner of the work area on the
// screen, where the scroll bar of every maximised window ends.
constexpr ScreenRect ScrollArrowCorner(const ScreenRect& workArea, int screenWidth,
                                       int screenHeight, const ScrollArrow& arrow) {
    ScreenRect onScreen = WorkAreaOnScreen(workArea, screenWidth, screenHeight);
    return {onScreen.right - arrow.width, onScreen.bottom - arrow.height, onScreen.right,
            onScreen.bottom};
}

// The toolbar's window region, in window coordinates, or none for the whole
// window: the cut to the primary screen (ToolbarCut), and, slid out, the
// strip ends above the scroll arrow's corner where it would lie over it, so
// a press on the arrow scrolls the window beneath and a pointer resting
// there does not bring the toolbar in. The strip rests 60 px above the work
// area's bottom and its window reaches below that bottom, over the taskbar's
// corner: everything from the arrow's top down goes, in one cut, and the
// strip keeps a fingertip's height above it. Where the strip does not meet
// the corner (a taskbar at the right lies between them) nothing more is cut.
constexpr std::optional<ScreenRect> ToolbarRegion(ToolbarSlide slide, const ScreenRect& window,
                                                  const ScreenRect& screen,
                                                  const ScreenRect& desktop,
                                                  const ScreenRect& workArea,
                                                  const ScrollArrow& arrow) {
    std::optional<ScreenRect> cut = ToolbarCut(slide, window, screen, desktop);
    if (slide == ToolbarSlide::In) {
        return cut;
    }
    ScreenRect kept = window;
    if (cut) {
        kept = {window.left + cut->left, window.top + cut->top, window.left + cut->right,
                window.top + cut->bottom};
    }
    ScreenRect corner = ScrollArrowCorner(workArea, screen.right, screen.bottom, arrow);
    if (Intersection(kept, corner).Empty()) {
        return cut;
    }
    kept.bottom = corner.top;
    if (kept.Empty()) {
        return ScreenRect{0, 0, 0, 0};
    }
    return ScreenRect{kept.left - window.left, kept.top - window.top, kept.right - window.left,
                      kept.bottom - window.top};
}
