#include "overlay/pass_through.h"

#include "overlay/program_beneath.h"
#include "overlay/slides.h"
#include "state/app_state.h"

namespace {

constexpr UINT kOnlyBand = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

bool IsTopmost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void JoinTopmostBand(HWND overlay, HWND toolbar) {
    SetWindowPos(overlay, HWND_TOPMOST, 0, 0, 0, 0, kOnlyBand);
    if (IsTopmost(overlay) || !toolbar) {
        return;
    }
    // Wine keeps the owned toolbar above its owner by putting the owner
    // just below it, and there, with no topmost window beneath, the owner
    // stays out of the band. Let go of the toolbar for the move.
    SetWindowLongPtrA(toolbar, GWLP_HWNDPARENT, 0);
    SetWindowPos(overlay, HWND_TOPMOST, 0, 0, 0, 0, kOnlyBand);
    SetWindowLongPtrA(toolbar, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(overlay));
}

// The keys follow the pointer's work: the program beneath takes them while
// the pointer passes through (a remote's Page Down, the wheel, which goes
// to the focus on Windows 7 and where inactive windows do not scroll), and
// the overlay again once drawing is back. The foreground lock allows both:
// every way of turning pass-through on or off is an input to our own window
// (a menu item, a button, a key), so our process holds the foreground.
void GiveKeysTo(HWND window) {
    if (window && IsWindowVisible(window)) {
        SetForegroundWindow(window);
    }
}

}  // namespace

// A layered window with WS_EX_TRANSPARENT is skipped by the hit test, so
// the pointer and its cursor belong to the window beneath. A click there
// raises that window above every one that is not topmost, so the overlay
// joins the topmost band meanwhile, or its ink would go behind the window
// just clicked. A click there may also turn a slide: the page shown keeps
// what lay beneath it, and when drawing comes back the page drawn over
// what lies beneath then shows.
void SetPassThrough(HWND overlay, bool on) {
    if (on) {
        KeepWhatLiesBeneath(overlay);
    }
    HWND keys = on ? ProgramBeneath(overlay) : overlay;
    LONG exStyle = GetWindowLongA(overlay, GWL_EXSTYLE);
    SetWindowLongA(overlay, GWL_EXSTYLE,
                   on ? exStyle | WS_EX_TRANSPARENT : exStyle & ~WS_EX_TRANSPARENT);
    if (on) {
        JoinTopmostBand(overlay, gApp.toolbar);
    } else {
        SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyBand);
    }
    // The toolbar stays above the ink; and leaving the band takes the
    // owned windows along. It does not take the keyboard meanwhile.
    if (gApp.toolbar) {
        SetWindowPos(gApp.toolbar, HWND_TOPMOST, 0, 0, 0, 0, kOnlyBand);
    }
    gApp.passThrough = on;
    if (!on) {
        FollowSlidesBeneath(overlay);
    }
    // Last: nothing after it may take the activation back.
    GiveKeysTo(keys);
}

bool PassThroughIsOn() {
    return gApp.passThrough;
}
