#include "overlay/pass_through.h"

#include "app/app_state.h"

// A layered window with WS_EX_TRANSPARENT is skipped by the hit test, so
// the pointer and its cursor belong to the window beneath. A click there
// raises that window above every one that is not topmost, so the overlay
// joins the topmost band meanwhile, or its ink would go behind the window
// just clicked; the toolbar, owned by it and topmost, stays above it.
void SetPassThrough(HWND overlay, bool on) {
    LONG exStyle = GetWindowLongA(overlay, GWL_EXSTYLE);
    SetWindowLongA(overlay, GWL_EXSTYLE,
                   on ? exStyle | WS_EX_TRANSPARENT : exStyle & ~WS_EX_TRANSPARENT);
    constexpr UINT kOnlyBand = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(overlay, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyBand);
    // Leaving the topmost band takes the owned windows along with it.
    if (!on && gApp.toolbar) {
        SetWindowPos(gApp.toolbar, HWND_TOPMOST, 0, 0, 0, 0, kOnlyBand);
    }
    gApp.passThrough = on;
}

bool PassThroughIsOn() {
    return gApp.passThrough;
}
