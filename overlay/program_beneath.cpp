#include "overlay/program_beneath.h"

#include "overlay/program_beneath_rule.h"

namespace {

// Windows 8 and later keep windows of suspended apps and of other virtual
// desktops visible but cloaked; the frame's visible bounds leave out the
// invisible resize borders, which reach 7 px onto the next screen from a
// window maximised or snapped beside it. dwmapi stays loaded from the
// overlay's start; without it nothing is cloaked and the window's
// rectangle is all there is.
constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD kCloaked = 14;             // DWMWA_CLOAKED, Windows 8 and later

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

DwmGetWindowAttributeFn DwmAttributeReader() {
    HMODULE dwmapi = GetModuleHandleA("dwmapi.dll");
    return reinterpret_cast<DwmGetWindowAttributeFn>(reinterpret_cast<void*>(
        dwmapi ? GetProcAddress(dwmapi, "DwmGetWindowAttribute") : nullptr));
}

ScreenBox VisibleBox(HWND window, DwmGetWindowAttributeFn getAttribute) {
    RECT r = {};
    if (!getAttribute || FAILED(getAttribute(window, kExtendedFrameBounds, &r, sizeof r))) {
        GetWindowRect(window, &r);
    }
    return {r.left, r.top, r.right, r.bottom};
}

bool IsCloaked(HWND window, DwmGetWindowAttributeFn getAttribute) {
    DWORD cloaked = 0;
    return getAttribute && SUCCEEDED(getAttribute(window, kCloaked, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

BeneathCandidate Candidate(HWND window, DWORD ourProcess, DwmGetWindowAttributeFn getAttribute) {
    constexpr LONG kNoInput = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return {VisibleBox(window, getAttribute),
            process == ourProcess,
            IsWindowVisible(window) != FALSE,
            IsWindowEnabled(window) != FALSE,
            IsIconic(window) != FALSE,
            IsCloaked(window, getAttribute),
            (GetWindowLongA(window, GWL_EXSTYLE) & kNoInput) != 0};
}

}  // namespace

HWND ProgramBeneath(HWND overlay) {
    const ScreenBox primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const DWORD ours = GetCurrentProcessId();
    const DwmGetWindowAttributeFn getAttribute = DwmAttributeReader();
    for (HWND window = GetWindow(overlay, GW_HWNDNEXT); window;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsProgramBeneathInk(Candidate(window, ours, getAttribute), primary)) {
            return window;
        }
    }
    return nullptr;
}
