#include "toolbar/toolbar.h"

#include <commctrl.h>
#include <windowsx.h>

#include "state/app_state.h"
#include "base/gdi.h"
#include "base/input_method.h"
#include "res/resource.h"
#include "state/run_command.h"
#include "state/window_messages.h"
#include "drawing/palette.h"
#include "overlay/pass_through.h"
#include "toolbar/faces.h"
#include "toolbar/fit.h"
#include "toolbar/global_key.h"
#include "toolbar/menu.h"
#include "toolbar/placement.h"

namespace {

constexpr UINT_PTR kSlideTimer = 0;
constexpr UINT kSlideTimerPeriod = 500;

void DrawIconResource(HDC dc, int iconId) {
    int image = FaceImageSize(gApp.dpi);
    OwnedIcon icon(
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId),
                                      IMAGE_ICON, image, image, LR_DEFAULTCOLOR)));
    if (!icon) {
        return;
    }
    // At 96 DPI the system's icon size is the face's size.
    if (gApp.dpi == kReferenceDpi) {
        DrawIcon(dc, 0, 0, icon);
        return;
    }
    int drawn = FaceDrawnSize(gApp.dpi);
    DrawIconEx(dc, 0, 0, icon, drawn, drawn, 0, nullptr, DI_NORMAL);
}

void FillWithColour(HDC dc, const RECT& area, COLORREF colour) {
    OwnedBrush brush(CreateSolidBrush(colour));
    if (brush) {
        FillRect(dc, &area, brush);
    }
}

INT_PTR OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_MENU) {
        DrawMenuItem(item);
        return TRUE;
    }
    switch (item.CtlID) {
        case IDC_BTN_SETTINGS:
            DrawIconResource(item.hDC, IDI_SETTINGS);
            break;
        case IDC_BTN_CAPTURE:
            DrawIconResource(item.hDC, IDI_SAVE);
            break;
        case IDC_BTN_TOOL:
            FillWithColour(item.hDC, item.rcItem, GetSysColor(COLOR_BTNFACE));
            DrawIconResource(item.hDC, ToolFaceIcon(gApp.toolMode));
            break;
        case IDC_BTN_COLOUR: {
            RECT swatch = item.rcItem;
            InflateRect(&swatch, -SwatchInset(gApp.dpi), -SwatchInset(gApp.dpi));
            FillWithColour(item.hDC, swatch, GdiColour(gApp.colourIndex));
            break;
        }
        case IDC_BTN_CLEAR:
            DrawIconResource(item.hDC, IDI_POINTER);
            break;
    }
    return 0;
}

INT_PTR OnMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) {
        return FALSE;
    }
    MeasureMenuItem(item);
    return TRUE;
}

// The answer itself is left to the default processing.
INT_PTR OnNcHitTest(HWND toolbar) {
    SlideToolbarIn(toolbar);
    return 0;
}

INT_PTR OnTimer(HWND toolbar, UINT_PTR timer) {
    if (timer == kKeyNoteTimer) {
        CloseKeyNote(toolbar);
        return 0;
    }
    // The menu's own loop dispatches the ticks; the pointer is on the menu.
    if (gApp.toolbarMenuOpen) {
        return 0;
    }
    RECT window;
    GetWindowRect(toolbar, &window);
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    if (PointerHoldsToolbar({window.left, window.top, window.right, window.bottom},
                            {pointer.x, pointer.y}, gApp.dpi)) {
        return 0;
    }
    PlaceToolbar(toolbar, ToolbarSlide::Out);
    KillTimer(toolbar, kSlideTimer);
    return 0;
}

// A screen of another size: back to the resting place at its lower right.
INT_PTR OnDisplayChange(HWND toolbar) {
    SlideToolbarIn(toolbar);
    return 0;
}

// The taskbar moved, changed its size or hid itself: the resting place
// follows the work area.
INT_PTR OnSettingChange(HWND toolbar, WPARAM setting) {
    if (setting == SPI_SETWORKAREA) {
        SlideToolbarIn(toolbar);
    }
    return 0;
}

// The primary monitor's work area as the platform reports it now. Under Wine
// SPI_GETWORKAREA keeps the value of the process's start through a change
// of the screen's size, while the monitor's own report follows it; on
// Windows the two agree. Unreadable, it is the zero rectangle.
ScreenRect PrimaryWorkArea() {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        return {0, 0, 0, 0};
    }
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

// The toolbar's own monitor changed its DPI, or the toolbar was moved onto
// one of another DPI (slid out towards a second monitor): it keeps the
// primary screen's DPI, which the overlay follows. Handled here, so the
// dialog manager does not rescale it to the other monitor's.
INT_PTR OnDpiChanged(HWND toolbar, int frameDpi) {
    // The system draws the frame at the toolbar's own new DPI.
    FitToolbarToDpi(toolbar, frameDpi > 0 ? frameDpi : gApp.dpi);
    SetWindowLongPtrA(toolbar, DWLP_MSGRESULT, 0);
    return TRUE;
}

// Gone with the overlay: nothing may reach it by a stale handle.
INT_PTR OnDestroy(HWND toolbar) {
    UnregisterGlobalKey(toolbar);
    gApp.toolbar = nullptr;
    return 0;
}

INT_PTR OnNcDestroy(HWND toolbar) {
    ForgetToolbarLayout(toolbar);
    return 0;
}

// A right click on a button or on the free client area, or press-and-hold
// there on a touch screen, opens the menu at the pointer; the caption keeps
// its window menu. A key's request comes with the point (-1, -1): the keys
// that ask for the menu open it through the key table as they go down, and
// the menu key's release would ask again.
INT_PTR OnContextMenu(HWND toolbar, LPARAM lParam) {
    if (lParam == -1) {
        return TRUE;
    }
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT inClient = at;
    ScreenToClient(toolbar, &inClient);
    RECT client = {0, 0, 0, 0};
    GetClientRect(toolbar, &client);
    if (!PtInRect(&client, inClient)) {
        return FALSE;
    }
    RunCommand({GetWindow(toolbar, GW_OWNER), toolbar}, {Command::OpenMenu, 0, true, at.x, at.y});
    return TRUE;
}

INT_PTR OnCommand(HWND toolbar, WORD id) {
    RunCommand({GetWindow(toolbar, GW_OWNER), toolbar}, {CommandOfButton(id)});
    return 0;
}

INT_PTR OnFollowDpi(HWND toolbar) {
    FitToolbarToDpi(toolbar, gApp.dpi);
    SlideToolbarIn(toolbar);
    return 0;
}

// Slid out, the strip can lie over a button (a finger's is wide): the
// pointer there is the toolbar's own, so its hit test brings it in.
LRESULT CALLBACK ButtonWhileOut(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR) {
    if (message == WM_NCHITTEST && gApp.toolbarOut) {
        return HTTRANSPARENT;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(button, ButtonWhileOut, id);
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

// A press on the free client area moves the window as a caption press would.
INT_PTR OnLButtonDown(HWND toolbar) {
    SendMessageA(toolbar, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return 0;
}

}  // namespace

// A null window would have InvalidateRect repaint every window on the
// desktop: a missing toolbar or face repaints nothing.
void ShowToolbarState(HWND toolbar) {
    for (int face : {IDC_BTN_TOOL, IDC_BTN_COLOUR}) {
        if (HWND button = toolbar ? GetDlgItem(toolbar, face) : nullptr) {
            InvalidateRect(button, nullptr, TRUE);
        }
    }
}

void SlideToolbarIn(HWND toolbar) {
    SetTimer(toolbar, kSlideTimer, kSlideTimerPeriod, nullptr);
    PlaceToolbar(toolbar, ToolbarSlide::In);
}

void PlaceToolbar(HWND toolbar, ToolbarSlide slide) {
    RECT window = {0, 0, 0, 0};
    GetWindowRect(toolbar, &window);
    ScreenRect workArea = PrimaryWorkArea();
    ScreenPoint place =
        ToolbarPlace(slide, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), workArea,
                     window.right - window.left, gApp.dpi, GetSystemMetrics(SM_MAXIMUMTOUCHES));
    gApp.toolbarOut = slide == ToolbarSlide::Out;
    // Each slide activates the toolbar, so the keys reach it wherever the
    // pointer goes, except while the pointer passes through: the program
    // beneath keeps the keyboard when the pointer brushes the strip.
    SetWindowPos(toolbar, HWND_TOPMOST, place.x, place.y, 0, 0,
                 SWP_NOSIZE | (PassThroughIsOn() ? SWP_NOACTIVATE : 0));
    CutToolbarWindow(toolbar, slide, workArea);
}

void CreateToolbar(HWND overlay) {
    HWND toolbar = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TOOLBAR),
                                      overlay, ToolbarProc, 0);
    if (!toolbar) {
        return;
    }
    gApp.toolbar = toolbar;
    RecordToolbarLayout(toolbar);
    TakeKeysWithoutInputMethod(toolbar);
    for (HWND button = GetWindow(toolbar, GW_CHILD); button;
         button = GetWindow(button, GW_HWNDNEXT)) {
        SetWindowSubclass(button, ButtonWhileOut, 0, 0);
    }
    TurnOffTransitions(toolbar);
    PlaceToolbar(toolbar, ToolbarSlide::In);
    ShowWindow(toolbar, SW_SHOW);
    RegisterGlobalKey(toolbar);
}

// Returns 0 for every message but a DPI change so the default processing
// follows each handler; for the hit test that is what gives the answer.
INT_PTR CALLBACK ToolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM:
            return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_MEASUREITEM:
            return OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_CONTEXTMENU:
            return OnContextMenu(toolbar, lParam);
        case WM_NCHITTEST:
            return OnNcHitTest(toolbar);
        case WM_TIMER:
            return OnTimer(toolbar, wParam);
        case WM_HOTKEY:
            return OnGlobalKey(toolbar, wParam);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(toolbar);
        case WM_COMMAND:
            return OnCommand(toolbar, LOWORD(wParam));
        case kToolbarFollowDpi:
            return OnFollowDpi(toolbar);
        case WM_DISPLAYCHANGE:
            return OnDisplayChange(toolbar);
        case WM_SETTINGCHANGE:
            return OnSettingChange(toolbar, wParam);
        case WM_DPICHANGED:
            return OnDpiChanged(toolbar, LOWORD(wParam));
        case WM_DESTROY:
            return OnDestroy(toolbar);
        case WM_NCDESTROY:
            return OnNcDestroy(toolbar);
    }
    return 0;
}
