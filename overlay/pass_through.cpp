#include "overlay/pass_through.h"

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

}  // namespace

// A layered window with WS_EX_TRANSPARENT is skipped by the hit test, so
// the pointer and its cursor belong to the window beneath. A click there
// raises that window above every one that is not topmost, so the overlay
// joins the topmost band meanwhile, or its ink would go behind the window
// just clicked.
void SetPassThrough(HWND overlay, bool on) {
    LONG exStyle = GetWindowLongA(overlay, GWL_EXSTYLE);
    SetWindowLongA(overlay, GWL_EXSTYLE,
                   on ? exStyle | WS_EX_TRANSPARENT : exStyle & ~WS_EX_TRANSPARENT);
    if (on) {
        JoinTopmostBand(overlay, gApp.toolbar);
    } else {
        SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyBand);
    }
    // The toolbar stays above the ink; and leaving the band takes the
    // owned windows along.
    if (gApp.toolbar) {
        SetWindowPos(gApp.toolbar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    gApp.passThrough = on;
}

bool PassThroughIsOn() {
    return gApp.passThrough;
}
