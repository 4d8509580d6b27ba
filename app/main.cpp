#include <windows.h>
#include <commctrl.h>

#include "state/app_state.h"
#include "base/gdi.h"
#include "app/key_filter.h"
#include "overlay/overlay.h"
#include "toolbar/toolbar.h"
#include "res/resource.h"

// The command line and the show command are not used: the program always
// covers the primary screen the same way.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ComSession com;
    InitCommonControls();
    {
        GdiplusSession gdiplus(&gApp.gdiplusToken);
        KeyFilter keys;
        OverlayStart start = {CreateToolbar, true};
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OVERLAY), nullptr, OverlayProc,
                        reinterpret_cast<LPARAM>(&start));
    }
    return 0;
}
