// Which window beneath the ink is the program the user works there: the
// rule alone, without the window order that offers the windows.
#pragma once

// A rectangle in screen pixels, right and bottom excluded.
struct ScreenBox {
    int left;
    int top;
    int right;
    int bottom;
};

// What the window order tells of one window below the overlay.
struct BeneathCandidate {
    ScreenBox box;     // where it shows
    bool ours;         // the toolbar, the input method's window
    bool visible;      // shown, even if another window covers it
    bool enabled;      // a modal dialog of its own disables it
    bool minimised;    // only its taskbar button shows
    bool cloaked;      // a suspended app's, or another virtual desktop's
    bool asksNoInput;  // a tool window (the taskbar), or one that never
                       // takes the pointer or the activation
};

// Whether two rectangles share a pixel; one with no area shares none.
constexpr bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom &&
           a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The ink covers the primary screen alone: a window that lies wholly on
// another screen (a projector's, a second monitor's) is not beneath it,
// however high it stands, and a remote's Page Down would miss the slides.
// Nor is a window with no area anywhere.
constexpr bool IsProgramBeneathInk(const BeneathCandidate& c, const ScreenBox& primary) {
    return !c.ours && c.visible && c.enabled && !c.minimised && !c.cloaked && !c.asksNoInput &&
           Overlap(c.box, primary);
}
