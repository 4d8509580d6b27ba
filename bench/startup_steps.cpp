// The program's start-up replayed step by step through its own functions,
// in the order WinMain and the overlay's WM_INITDIALOG take them, with the
// program's resources, each step marked (bench/startup_marks.h) for
// startup_bench to set beside the design floor's. The overlay is made as a
// modeless dialog so that the replay can mark between the steps the modal
// loop would run unseen. Given marks, it ends once the overlay is shown;
// without, it runs on until it is ended.
#include <windows.h>
#include <commctrl.h>

#include "state/app_state.h"
#include "base/gdi.h"
#include "app/key_filter.h"
#include "bench/startup_marks.h"
#include "overlay/canvas.h"
#include "overlay/overlay.h"
#include "res/resource.h"
#include "toolbar/toolbar.h"

namespace {

StartupMarks* gMarks = nullptr;

// The overlay's start as OnInitDialog makes it, marked; every later message
// goes to the overlay's own procedure.
INT_PTR CALLBACK ReplayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) {
        return OverlayProc(overlay, message, wParam, lParam);
    }
    if (!PrepareOverlayWindow(overlay)) {
        return 0;
    }
    gMarks->Mark("window");
    MakeCanvasWithBackdrop();
    gMarks->Mark("canvas");
    PresentCanvas(overlay);
    gMarks->Mark("present");
    CreateToolbar(overlay);
    gMarks->Mark("dialog");
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    StartupMarks marks(__argc, __argv);
    gMarks = &marks;
    marks.Mark("entry");
    ComSession com;
    marks.Mark("com");
    InitCommonControls();
    marks.Mark("comctl");
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    marks.Mark("gdiplus");
    KeyFilter keys;
    marks.Mark("hook");
    HWND overlay =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_OVERLAY), nullptr, ReplayProc, 0);
    // The modal loop shows the overlay once its queue is first empty: the
    // toolbar's faces are painted by then.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    marks.Mark("painted");
    ShowWindow(overlay, SW_SHOW);
    marks.Mark("shown");
    if (marks.Wanted()) {
        marks.Write();
        DestroyWindow(overlay);
        return 0;
    }
    // Started without marks, it runs on as the program does, for its start
    // to be timed beside the program's.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(overlay, &message)) {
            DispatchMessageA(&message);
        }
    }
    return 0;
}
