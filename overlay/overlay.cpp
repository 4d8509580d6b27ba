#include "overlay/overlay.h"

#include "app/app_state.h"
#include "app/gdi.h"
#include "overlay/canvas.h"
#include "overlay/strokes.h"
#include "toolbar/toolbar.h"

namespace {

INT_PTR OnInitDialog(HWND overlay) {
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

INT_PTR OnDestroy() {
    ReleaseCanvas(gApp.canvas);
    return 0;
}

}  // namespace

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
            return OnOverlayButtonDown();
        case WM_LBUTTONUP:
            return OnOverlayButtonUp();
        case WM_DESTROY:
            return OnDestroy();
    }
    return 0;
}
