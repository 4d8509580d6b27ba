#include "toolbar/fit.h"

#include <new>

#include "state/app_state.h"
#include "toolbar/layout.h"

namespace {

constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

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

// The frame and caption around a client area of the given size, as the
// system draws them at the given DPI: where it scales them per monitor
// (Windows 10 1607 and later), the frame of that DPI even before the window
// has taken it; elsewhere the one of the system metrics, which never change
// while the program runs.
RECT FrameAround(HWND toolbar, int clientWidth, int clientHeight, int dpi) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    auto style = static_cast<DWORD>(GetWindowLongA(toolbar, GWL_STYLE));
    auto exStyle = static_cast<DWORD>(GetWindowLongA(toolbar, GWL_EXSTYLE));
    auto adjustForDpi = As<AdjustWindowRectExForDpiFn>(User32Function("AdjustWindowRectExForDpi"));
    if (adjustForDpi && adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        return frame;
    }
    frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

// The layout made at creation lives with the toolbar's window.
const ToolbarLayout* RecordedLayout(HWND toolbar) {
    return reinterpret_cast<const ToolbarLayout*>(GetWindowLongPtrA(toolbar, DWLP_USER));
}

// The scroll arrow of a maximised window on the primary screen: drawn at
// that screen's DPI where the system scales per monitor (Windows 10 1607
// and later); elsewhere the metrics are those of the one system DPI.
ScrollArrow PrimaryScrollArrow() {
    auto forDpi = As<GetSystemMetricsForDpiFn>(User32Function("GetSystemMetricsForDpi"));
    if (forDpi) {
        auto dpi = static_cast<UINT>(gApp.dpi);
        return {forDpi(SM_CXVSCROLL, dpi), forDpi(SM_CYVSCROLL, dpi)};
    }
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
}

}  // namespace

void CutToolbarWindow(HWND toolbar, ToolbarSlide slide, const ScreenRect& workArea) {
    RECT window = {0, 0, 0, 0};
    GetWindowRect(toolbar, &window);
    int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::optional<ScreenRect> cut =
        ToolbarRegion(slide, {window.left, window.top, window.right, window.bottom},
                      {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                      {desktopLeft, desktopTop, desktopLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       desktopTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                      workArea, PrimaryScrollArrow());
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

void RecordToolbarLayout(HWND toolbar) {
    ToolbarLayout made;
    made.dpi = gApp.dpi;
    RECT client = {0, 0, 0, 0};
    GetClientRect(toolbar, &client);
    made.clientWidth = client.right;
    made.clientHeight = client.bottom;
    for (HWND button = GetWindow(toolbar, GW_CHILD);
         button && made.buttonCount < kMaxToolbarButtons; button = GetWindow(button, GW_HWNDNEXT)) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, toolbar, reinterpret_cast<POINT*>(&r), 2);
        made.buttons[made.buttonCount++] = {GetDlgCtrlID(button),
                                            {r.left, r.top, r.right, r.bottom}};
    }
    auto* kept = new (std::nothrow) ToolbarLayout(made);
    if (kept) {
        SetWindowLongPtrA(toolbar, DWLP_USER, reinterpret_cast<LONG_PTR>(kept));
    }
}

void ForgetToolbarLayout(HWND toolbar) {
    delete RecordedLayout(toolbar);
    SetWindowLongPtrA(toolbar, DWLP_USER, 0);
}

void FitToolbarToDpi(HWND toolbar, int frameDpi) {
    const ToolbarLayout* made = RecordedLayout(toolbar);
    if (!made) {
        return;
    }
    ToolbarLayout at = ToolbarLayoutAt(*made, gApp.dpi);
    for (int i = 0; i < at.buttonCount; ++i) {
        const ScreenRect& r = at.buttons[i].rect;
        SetWindowPos(GetDlgItem(toolbar, at.buttons[i].id), nullptr, r.left, r.top,
                     r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame = FrameAround(toolbar, at.clientWidth, at.clientHeight, frameDpi);
    SetWindowPos(toolbar, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
