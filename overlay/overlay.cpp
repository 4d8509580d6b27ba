#include "overlay/overlay.h"

#include <tpcshrd.h>

#include "state/app_state.h"
#include "base/gdi.h"
#include "base/input_method.h"
#include "capture/grab.h"
#include "overlay/canvas.h"
#include "overlay/eraser_cursor.h"
#include "overlay/laser.h"
#include "overlay/pen_input.h"
#include "overlay/pointer_input.h"
#include "overlay/slides.h"
#include "overlay/strokes.h"
#include "overlay/actions.h"
#include "state/window_messages.h"

namespace {

// Posted when the overlay first shows: the backdrop's picture is decoded
// then, once the user already sees the overlay.
constexpr UINT kCheckBackdrop = WM_APP + 1;
// Posted when the overlay shows: once it is on the screen, the pages of
// what lies beneath follow.
constexpr UINT kFollowSlides = WM_APP + 2;
// Posted when the overlay first shows where the journal was damaged: a
// message box before it would hold the dialog's first show back.
constexpr UINT kTellJournalDamage = WM_APP + 3;

// Tells the shell that this window covering the whole monitor is no
// full-screen program, so the taskbar stays above it.
constexpr const char* kNonRudeProperty = "NonRudeHWND";

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// The DPI of the primary screen, on which the overlay lies: a monitor's own
// where user32 tells it (Windows 10 1607 and later), else the system's.
int ReadPrimaryDpi(HWND overlay) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    auto dpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr));
    int dpi = dpiForWindow ? static_cast<int>(dpiForWindow(overlay)) : 0;
    if (dpi > 0) {
        return dpi;
    }
    WindowDc screen(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    return dpi > 0 ? dpi : kReferenceDpi;
}

INT_PTR OnInitDialog(HWND overlay, const OverlayStart* start) {
    if (!PrepareOverlayWindow(overlay)) {
        // A layered window that is never updated is invisible yet would
        // still swallow the mouse: better not to run at all.
        EndDialog(overlay, 0);
        return 0;
    }
    MakeCanvasWithBackdrop();
    if (start && start->keepJournal) {
        BringBackJournal();
    }
    PresentCanvas(overlay);
    if (start && start->makeToolbar) {
        start->makeToolbar(overlay);
    }
    return 0;
}

INT_PTR OnShowWindow(HWND overlay, bool shown) {
    if (shown && gApp.backdropUnchecked) {
        gApp.backdropUnchecked = false;
        PostMessageA(overlay, kCheckBackdrop, 0, 0);
    }
    if (shown && !gApp.journal.damageMessage.empty()) {
        PostMessageA(overlay, kTellJournalDamage, 0, 0);
    }
    if (shown) {
        PostMessageA(overlay, kFollowSlides, 0, 0);
    }
    return 0;
}

INT_PTR OnFollowSlides(HWND overlay) {
    FollowSlidesBeneath(overlay);
    return 0;
}

// The canvas was filled with the colour the backdrop's picture holds, so
// that the overlay showed without waiting for the picture's first decode,
// which loads the codecs (a tenth of a start-up under Wine). Another picture
// replaces that colour here, unless something was drawn in the meantime or
// another page than the desktop's first shows: the backdrop is that page's.
INT_PTR OnCheckBackdrop(HWND overlay) {
    const ViewPages& pages = gApp.pages;
    if (gApp.drawing || pages.ShownPage().UndoDepth() > 0 || pages.View() != BoardView::Desktop ||
        pages.Shown().ShownIndex() > 0) {
        return 0;
    }
    OwnedGraphics graphics(OpenCanvasGraphics(gApp.canvas));
    if (!DrawBackdrop(gApp.canvas, graphics)) {
        PresentCanvas(overlay);
    }
    return 0;
}

INT_PTR OnCommand(HWND overlay, WORD command) {
    if (command == IDCANCEL) {
        EndDialog(overlay, 0);
    }
    return 0;
}

// A screen of another size: the overlay follows it at once, so a press
// anywhere on the new screen draws and none falls through beyond the old
// one. A larger screen than any before grows the canvas, the one place
// where it is replaced while the program runs; a smaller one shows less of
// it and keeps the rest. Where a larger canvas cannot be made, the old one
// stays, with its history.
INT_PTR OnDisplayChange(HWND overlay) {
    LeaveLaserOut(overlay);
    EndContactsStep(overlay);
    ResizeCanvasAndHistory(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    PresentCanvas(overlay);
    return 0;
}

// The primary screen's scale changed while the program runs. The overlay
// stays exactly on the primary screen, whatever rectangle the system
// suggests; every length that follows the DPI takes the new one, and the
// toolbar, laid out anew, comes back to its resting place and slides out
// again once the pointer is away. Resting on the primary screen, it takes
// the new DPI too, so its frame is of that DPI even where the system has
// not yet told it.
INT_PTR OnDpiChanged(HWND overlay, int dpi) {
    if (dpi <= 0) {
        return TRUE;
    }
    gApp.dpi = dpi;
    PresentCanvas(overlay);
    if (gApp.toolbar) {
        SendMessageA(gApp.toolbar, kToolbarFollowDpi, static_cast<WPARAM>(dpi), 0);
    }
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, 0);
    return TRUE;
}

// Only the laser's fade runs a timer on the overlay.
INT_PTR OnTimer(HWND overlay, UINT_PTR timer) {
    return timer == kLaserTimer ? OnLaserTimer(overlay) : 0;
}

// Windows asks whether the session may end, and then ends it: what was
// drawn reaches the disk, and the journal stays unmarked, so the next start
// brings the lesson back.
INT_PTR OnQueryEndSession(HWND overlay) {
    FlushJournal();
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

INT_PTR OnEndSession(bool ending) {
    if (ending) {
        gApp.journal.sessionEnding = true;
    }
    FlushJournal();
    return 0;
}

// Every way the user ends the program (Esc, the close box, the exit
// button) ends the dialog, and only they do: the journal is marked so.
INT_PTR OnDestroy(HWND overlay) {
    if (gApp.journal.on && !gApp.journal.sessionEnding) {
        EndJournal();
    }
    LeaveLaserOut(overlay);
    RemovePropA(overlay, kNonRudeProperty);
    ReleaseTouchAndPenSettings(overlay);
    ReleaseCanvas(gApp.canvas);
    DestroyEraserCursor();
    return 0;
}

}  // namespace

bool PrepareOverlayWindow(HWND overlay) {
    SetPropA(overlay, kNonRudeProperty, reinterpret_cast<HANDLE>(TRUE));
    TakeTouchAndPenDirectly(overlay);
    TakePointerInput(overlay);
    TakeKeysWithoutInputMethod(overlay);
    gApp.dpi = ReadPrimaryDpi(overlay);
    gApp.dwmFlush = ResolveDwmFlush();
    LONG exStyle = GetWindowLongA(overlay, GWL_EXSTYLE);
    SetWindowLongA(overlay, GWL_EXSTYLE, exStyle ^ WS_EX_LAYERED);
    gApp.overlayBlend = kOverlayBlend;
    gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
    gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
    if (!gApp.pictureBeneath) {
        gApp.pictureBeneath = PictureBeneathLayered;
    }
    return gApp.updateLayeredWindow != nullptr;
}

void MakeCanvasWithBackdrop() {
    gApp.canvas = CreateCanvas(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    FillWithBackdropColour(gApp.canvas);
    gApp.backdropUnchecked = true;
}

DwmFlushFn ResolveDwmFlush() {
    HMODULE dwmapi = LoadLibraryA("dwmapi.dll");
    FARPROC flush = dwmapi ? GetProcAddress(dwmapi, "DwmFlush") : nullptr;
    return reinterpret_cast<DwmFlushFn>(reinterpret_cast<void*>(flush));
}

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(overlay, reinterpret_cast<const OverlayStart*>(lParam));
        case WM_COMMAND:
            return OnCommand(overlay, LOWORD(wParam));
        case WM_SHOWWINDOW:
            return OnShowWindow(overlay, wParam != 0);
        case kCheckBackdrop:
            return OnCheckBackdrop(overlay);
        case kFollowSlides:
            return OnFollowSlides(overlay);
        case kTellJournalDamage:
            TellJournalDamage(overlay);
            return 0;
        case WM_QUERYENDSESSION:
            return OnQueryEndSession(overlay);
        case WM_ENDSESSION:
            return OnEndSession(wParam != 0);
        case WM_SETCURSOR:
            return OnOverlaySetCursor(overlay, lParam);
        case WM_MOUSEMOVE:
            return OnOverlayMouseMove(overlay, wParam);
        case WM_LBUTTONDOWN:
        // The dialog class asks for double clicks, so a quick second press
        // on the same spot comes as one; it opens a stroke all the same.
        case WM_LBUTTONDBLCLK:
            return OnOverlayButtonDown(overlay, wParam);
        case WM_LBUTTONUP:
            return OnOverlayButtonUp();
        case WM_POINTERDOWN:
            return OnOverlayPointerDown(overlay, wParam, lParam);
        case WM_POINTERUPDATE:
            return OnOverlayPointerUpdate(overlay, wParam, lParam);
        case WM_POINTERUP:
            return OnOverlayPointerUp(overlay, wParam, lParam);
        case WM_POINTERCAPTURECHANGED:
            return OnOverlayPointerCaptureChanged(overlay, wParam);
        case WM_TOUCH:
            return OnOverlayTouch(overlay, wParam, lParam);
        case WM_DISPLAYCHANGE:
            return OnDisplayChange(overlay);
        case WM_DPICHANGED:
            return OnDpiChanged(overlay, LOWORD(wParam));
        case WM_TABLET_QUERYSYSTEMGESTURESTATUS:
            return AnswerGestureQuery(overlay);
        case WM_TIMER:
            return OnTimer(overlay, wParam);
        case kLeaveLaserOut:
            LeaveLaserOut(overlay);
            return 0;
        case WM_DESTROY:
            return OnDestroy(overlay);
    }
    return 0;
}
