#include "toolbar/fit.h"

#include "app/app_state.h"

namespace {

constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

FARPROC User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? GetProcAddress(user32, name) : nullptr;
}

template <typename Fn>
Fn As(FARPROC function) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(function));
}

bool SameRect(const RECT& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The frame and caption around a client area of the given size, at the DPI
// the system draws the toolbar's frame at (Windows 10 1607 and later scale
// it per monitor); elsewhere the frame it has now.
RECT FrameAround(HWND toolbar, int clientWidth, int clientHeight) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    auto dpiForWindow = As<GetDpiForWindowFn>(User32Function("GetDpiForWindow"));
    auto adjustForDpi = As<AdjustWindowRectExForDpiFn>(User32Function("AdjustWindowRectExForDpi"));
    UINT dpi = dpiForWindow ? dpiForWindow(toolbar) : 0;
    if (dpi && adjustForDpi &&
        adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongA(toolbar, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(toolbar, GWL_EXSTYLE)), dpi)) {
        return frame;
    }
    RECT window = {0, 0, 0, 0};
    RECT client = {0, 0, 0, 0};
    GetWindowRect(toolbar, &window);
    GetClientRect(toolbar, &client);
    frame.right += (window.right - window.left) - client.right;
    frame.bottom += (window.bottom - window.top) - client.bottom;
    return frame;
}

void RescaleButtons(HWND toolbar, int toDpi, int fromDpi) {
    for (HWND button = GetWindow(toolbar, GW_CHILD); button;
         button = GetWindow(button, GW_HWNDNEXT)) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, toolbar, reinterpret_cast<POINT*>(&r), 2);
        // Edges, not sizes, are rescaled, so the gaps between the buttons
        // keep their proportions.
        int left = Rescaled(r.left, toDpi, fromDpi);
        int top = Rescaled(r.top, toDpi, fromDpi);
        SetWindowPos(button, nullptr, left, top, Rescaled(r.right, toDpi, fromDpi) - left,
                     Rescaled(r.bottom, toDpi, fromDpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

void CutToolbarToScreen(HWND toolbar, ToolbarSlide slide) {
    RECT window = {0, 0, 0, 0};
    GetWindowRect(toolbar, &window);
    int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::optional<ScreenRect> cut =
        ToolbarCut(slide, {window.left, window.top, window.right, window.bottom},
                   {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                   {desktopLeft, desktopTop, desktopLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    desktopTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    // Every hit test places the toolbar; the region changes only when it
    // has to, so a hover does not repaint the frame.
    RECT current = {0, 0, 0, 0};
    bool hasRegion = GetWindowRgnBox(toolbar, &current) != ERROR;
    if (!cut) {
        if (hasRegion) {
            SetWindowRgn(toolbar, nullptr, TRUE);
        }
        return;
    }
    if (hasRegion && SameRect(current, *cut)) {
        return;
    }
    // The window owns the region once it is set.
    HRGN region = CreateRectRgn(cut->left, cut->top, cut->right, cut->bottom);
    if (region && !SetWindowRgn(toolbar, region, TRUE)) {
        DeleteObject(region);
    }
}

void FitToolbarToDpi(HWND toolbar) {
    int from = gApp.toolbarDpi;
    int to = gApp.dpi;
    if (from == to) {
        return;
    }
    RescaleButtons(toolbar, to, from);
    RECT client = {0, 0, 0, 0};
    GetClientRect(toolbar, &client);
    RECT frame =
        FrameAround(toolbar, Rescaled(client.right, to, from), Rescaled(client.bottom, to, from));
    SetWindowPos(toolbar, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    gApp.toolbarDpi = to;
    InvalidateRect(toolbar, nullptr, TRUE);
}

void TurnOffTransitions(HWND toolbar) {
    HMODULE dwmapi = LoadLibraryA("dwmapi.dll");
    auto setAttribute = As<DwmSetWindowAttributeFn>(
        dwmapi ? GetProcAddress(dwmapi, "DwmSetWindowAttribute") : nullptr);
    if (setAttribute) {
        BOOL disabled = TRUE;
        setAttribute(toolbar, kTransitionsForceDisabled, &disabled, sizeof(disabled));
    }
}
