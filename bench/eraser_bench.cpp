// The cost of one eraser segment as the overlay handles it (the cursor the
// platform asks for, then the move while erasing), against its floor at the
// current screen size: the same pixel rule run on the same segment, then the
// bare layered update of the part it changed. What is left between the two
// is the program's own: the history's bookkeeping, the cursor, the checks.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_overlay.h"
#include "bench/bench_load.h"
#include "bench/bench_stats.h"
#include "drawing/eraser.h"
#include "overlay/canvas.h"
#include "overlay/strokes.h"

namespace {

// Short segments around a circle, as a hand would drag the eraser.
POINT PointOnCircle(int i, int width, int height) {
    double angle = i * 0.05;
    return {width / 2 + int(100 * std::cos(angle)), height / 2 + int(100 * std::sin(angle))};
}

}  // namespace

int main(int argc, char** argv) {
    int segments = argc > 1 ? std::atoi(argv[1]) : 400;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);

    HWND window = OpenBenchOverlay("ZintoraEraserBench");
    if (!gApp.updateLayeredWindowIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }
    gApp.toolMode = ToolMode::Eraser;
    int tip = Scaled(ToolFor(ToolMode::Eraser).width, gApp.dpi);
    uint32_t background = gApp.pages.ShownPage().CurrentBackground().pixel;
    auto* pixels = static_cast<uint32_t*>(gApp.canvas.bits);

    // The press opens the erase, as the user's does; the moves follow it.
    SetCursorPos(PointOnCircle(0, width, height).x, PointOnCircle(0, width, height).y);
    OnOverlayButtonDown(window, MK_LBUTTON);
    PumpMessages();

    std::vector<double> program;
    std::vector<double> floor;
    POINT from = gApp.lastPoint;
    int next = 1;
    for (int i = 0; i < segments; ++i) {
        POINT to = PointOnCircle(next++, width, height);
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                SetCursorPos(to.x, to.y);
                double start = NowMs();
                OnOverlaySetCursor(window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                OnOverlayMouseMove(window, MK_LBUTTON);
                program.push_back(NowMs() - start);
            } else {
                double start = NowMs();
                CanvasRect changed = EraseSegment(pixels, width, height, {from.x, from.y},
                                                  {to.x, to.y}, tip, background, width, height);
                RECT dirty = {changed.left, changed.top, changed.right, changed.bottom};
                TimedIndirectPresent(window, nullptr, &dirty);
                floor.push_back(NowMs() - start);
            }
        }
        from = to;
        PumpMessages();
    }
    OnOverlayButtonUp();

    PrintFigure("eraser segment", program, floor);
    PrintLoad("eraser segment");
    std::printf("%-16s %4dx%-4d  tip %d px, %d segments of about 5 px\n", "eraser", width, height,
                tip, segments);
    std::fflush(stdout);
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
