// The cost of a change of view (W, the white board, and W again, the
// desktop) as the key runs it, against its floor at the current screen size:
// one fill of the canvas with the board's pixel and one whole present. Both
// views' pages are blank, so bringing a page back is that fill; the view
// left is kept aside as runs, which for a blank page are none. The setting
// that saves a capture first is off. Each change comes a key press's gap
// after the last present.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_overlay.h"
#include "bench/bench_load.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"
#include "overlay/actions.h"
#include "overlay/commands.h"

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 60;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraViewBench");
    HDC windowDc = GetDC(window);

    PresentCanvas(window);
    PumpMessages();

    auto* pixels = static_cast<uint32_t*>(gApp.canvas.bits);
    size_t count = size_t(gApp.canvas.width) * size_t(gApp.canvas.height);
    std::vector<double> program;
    std::vector<double> floor;
    // The floor fills with the pixel the program's last change left, so the
    // canvas stays as the history knows it.
    TimeInTurn(
        runs, [&] { SwitchBoard(window, Board::White); },
        [&] {
            std::fill(pixels, pixels + count, gApp.pages.ShownPage().CurrentBackground().pixel);
            POINT origin = {0, 0};
            SIZE size = {gApp.canvas.width, gApp.canvas.height};
            gApp.updateLayeredWindow(window, windowDc, &origin, &size, gApp.canvas.dc, &origin, 0,
                                     &gApp.overlayBlend, ULW_ALPHA);
        },
        program, floor, [] { Sleep(kKeyGapMs); });
    ReleaseDC(window, windowDc);

    PrintFigure("change of view", program, floor);
    PrintLoad("change of view");
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
