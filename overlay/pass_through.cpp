#include "overlay/pass_through.h"

#include "overlay/slides.h"
#include "state/app_state.h"

namespace {

constexpr UINT kOnlyBand = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED, Windows 8 and later

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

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

// Windows 8 and later keep windows of suspended apps and of other virtual
// desktops visible but cloaked: nobody sees them. dwmapi stays loaded from
// the overlay's start; without it nothing is cloaked.
bool IsCloaked(HWND window) {
    HMODULE dwmapi = GetModuleHandleA("dwmapi.dll");
    auto getAttribute = reinterpret_cast<DwmGetWindowAttributeFn>(reinterpret_cast<void*>(
        dwmapi ? GetProcAddress(dwmapi, "DwmGetWindowAttribute") : nullptr));
    DWORD cloaked = 0;
    return getAttribute && SUCCEEDED(getAttribute(window, kCloaked, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

// The program the user sees beneath the ink: the first window below the
// overlay that could take the keys, leaving out our own (the toolbar, the
// input method's), tool windows such as the taskbar, minimised ones, and
// those that never take the pointer or the keyboard. Looked for while the
// overlay is still among the ordinary windows: a topmost window that lay
// above it lies above the ink too, and is no program beneath.
HWND WindowBeneath(HWND overlay) {
    constexpr LONG kNotAProgram = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    DWORD ours = GetCurrentProcessId();
    for (HWND window = GetWindow(overlay, GW_HWNDNEXT); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != ours && IsWindowVisible(window) && IsWindowEnabled(window) &&
            !IsIconic(window) && !(GetWindowLongA(window, GWL_EXSTYLE) & kNotAProgram) &&
            !IsCloaked(window)) {
            return window;
        }
    }
    return nullptr;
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
    HWND keys = on ? WindowBeneath(overlay) : overlay;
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

HWND ProgramBeneath(HWND overlay) {
    return WindowBeneath(overlay);
}
