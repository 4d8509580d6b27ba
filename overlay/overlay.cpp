#include "overlay/overlay.h"

#include "app/app_state.h"
#include "app/gdi.h"
#include "overlay/canvas.h"
#include "overlay/strokes.h"
#include "overlay/undo.h"
#include "toolbar/toolbar.h"

namespace {

// Tells the shell that this window covering the whole monitor is no
// full-screen program, so the taskbar stays above it.
constexpr const char* kNonRudeProperty = "NonRudeHWND";

int ReadSystemDpi() {
    WindowDc screen(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    return dpi > 0 ? dpi : kReferenceDpi;
}

INT_PTR OnInitDialog(HWND overlay) {
    SetPropA(overlay, kNonRudeProperty, reinterpret_cast<HANDLE>(TRUE));
    gApp.dpi = ReadSystemDpi();
    gApp.dwmFlush = ResolveDwmFlush();
    LONG exStyle = GetWindowLongA(overlay, GWL_EXSTYLE);
    SetWindowLongA(overlay, GWL_EXSTYLE, exStyle ^ WS_EX_LAYERED);

    gApp.overlayBlend = kOverlayBlend;
    gApp.canvas = CreateCanvas(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

    OwnedGraphics graphics(OpenCanvasGraphics(gApp.canvas));
    DrawBackdrop(gApp.canvas, graphics);

    gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
    gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
    if (!gApp.updateLayeredWindow) {
        // A layered window that is never updated is invisible yet would
        // still swallow the mouse: better not to run at all.
        EndDialog(overlay, 0);
        return 0;
    }
    PresentCanvas(overlay);
    CreateToolbar(overlay);
    return 0;
}

INT_PTR OnCommand(HWND overlay, WORD command) {
    if (command == IDCANCEL) {
        EndDialog(overlay, 0);
    }
    return 0;
}

// A screen of another size: the canvas follows it at once, so a press
// anywhere on the new screen draws and none falls through beyond the old
// one. The one place where the canvas is replaced while the program runs.
INT_PTR OnDisplayChange(HWND overlay) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    // The history follows the canvas, while the canvas still has its old
    // size: an open stroke ends on it first.
    if (width != gApp.canvas.width || height != gApp.canvas.height) {
        ResizeHistory(width, height);
    }
    ResizeCanvas(gApp.canvas, width, height);
    PresentCanvas(overlay);
    return 0;
}

INT_PTR OnDestroy(HWND overlay) {
    RemovePropA(overlay, kNonRudeProperty);
    ReleaseCanvas(gApp.canvas);
    return 0;
}

}  // namespace

DwmFlushFn ResolveDwmFlush() {
    HMODULE dwmapi = LoadLibraryA("dwmapi.dll");
    FARPROC flush = dwmapi ? GetProcAddress(dwmapi, "DwmFlush") : nullptr;
    return reinterpret_cast<DwmFlushFn>(reinterpret_cast<void*>(flush));
}

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(overlay);
        case WM_COMMAND:
            return OnCommand(overlay, LOWORD(wParam));
        case WM_MOUSEMOVE:
            return OnOverlayMouseMove(overlay, wParam);
        case WM_LBUTTONDOWN:
        // The dialog class asks for double clicks, so a quick second press
        // on the same spot comes as one; it opens a stroke all the same.
        case WM_LBUTTONDBLCLK:
            return OnOverlayButtonDown(wParam);
        case WM_LBUTTONUP:
            return OnOverlayButtonUp();
        case WM_DISPLAYCHANGE:
            return OnDisplayChange(overlay);
        case WM_DESTROY:
            return OnDestroy(overlay);
    }
    return 0;
}
