// The cost of one stroke segment as the overlay handles it (the cursor the
// platform asks for, then the move), against two floors at the current
// screen size: the bare layered update of the part of the canvas that the
// segment changed (the present the handler now makes), and the bare update
// of the whole canvas (the present it made before). The handler as it was,
// presenting the whole canvas, runs side by side with it, and a fast drag
// shows how many segments a second each one sustains.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app_state.h"
#include "app/gdi.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"
#include "drawing/dirty_rect.h"
#include "overlay/strokes.h"

namespace {

// Short segments around a circle, as a hand would draw them.
POINT PointOnCircle(int i, int width, int height) {
    double angle = i * 0.05;
    return {width / 2 + int(100 * std::cos(angle)), height / 2 + int(100 * std::sin(angle))};
}

// One move through the overlay's handlers, with the cursor at `to`: the
// cursor the platform asks for before the move, then the move itself.
void Move(HWND window) {
    OnOverlaySetCursor(window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    OnOverlayMouseMove(window, MK_LBUTTON);
}

double TimedMove(HWND window, POINT to) {
    SetCursorPos(to.x, to.y);
    double start = NowMs();
    Move(window);
    return NowMs() - start;
}

double TimedBarePresent(HWND window, HDC windowDc, const RECT* dirty) {
    if (dirty) {
        return TimedIndirectPresent(window, windowDc, dirty);
    }
    POINT origin = {0, 0};
    POINT source = {0, 0};
    SIZE size = {gApp.canvas.width, gApp.canvas.height};
    double start = NowMs();
    gApp.updateLayeredWindow(window, windowDc, &origin, &size, gApp.canvas.dc, &source, 0,
                             &gApp.overlayBlend, ULW_ALPHA);
    return NowMs() - start;
}

// Segments a second through the handler over `moves` moves in a row, the
// queue emptied between them as the dialog loop would.
double DragRate(HWND window, int moves, int first, int width, int height) {
    double start = NowMs();
    for (int i = 0; i < moves; ++i) {
        POINT to = PointOnCircle(first + i, width, height);
        SetCursorPos(to.x, to.y);
        Move(window);
        PumpMessages();
    }
    return moves * 1000.0 / (NowMs() - start);
}

}  // namespace

int main(int argc, char** argv) {
    int segments = argc > 1 ? std::atoi(argv[1]) : 400;
    // What the last segment changed, which its floor presents anew.
    RECT lastDirty = {0, 0, 0, 0};
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);

    HWND window = OpenBenchOverlay("ZintoraStrokeBench");
    UpdateLayeredWindowIndirectFn indirect = gApp.updateLayeredWindowIndirect;
    if (!indirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }

    std::vector<double> segment;
    std::vector<double> dirtyFloor;
    std::vector<double> before;
    std::vector<double> wholeFloor;
    gApp.drawing = true;
    gApp.lastPoint = PointOnCircle(0, width, height);
    HDC windowDc = GetDC(window);
    int next = 1;
    // Each figure beside its own floor, in turn, the one that goes first
    // swapping every round. The two handlers run in phases of their own: a
    // present waits for the X server to take the one before it, and a
    // whole-canvas present just before would weigh on a partial one.
    for (int phase = 0; phase < 2; ++phase) {
        bool now = phase == 0;
        gApp.updateLayeredWindowIndirect = now ? indirect : nullptr;
        for (int i = 0; i < segments; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (i % 2 == 0)) {
                    POINT from = gApp.lastPoint;
                    POINT to = PointOnCircle(next++, width, height);
                    (now ? segment : before).push_back(TimedMove(window, to));
                    CanvasRect changed = SegmentDirtyRect(
                        {to.x, to.y}, {from.x, from.y},
                        StrokePenFor(gApp.toolMode, 0, gApp.dpi).width, width, height);
                    lastDirty = {changed.left, changed.top, changed.right, changed.bottom};
                } else if (now) {
                    dirtyFloor.push_back(TimedBarePresent(window, windowDc, &lastDirty));
                } else {
                    wholeFloor.push_back(TimedBarePresent(window, windowDc, nullptr));
                }
            }
            PumpMessages();
        }
    }
    gApp.updateLayeredWindowIndirect = indirect;
    ReleaseDC(window, windowDc);

    PrintFigure("stroke segment", segment, dirtyFloor);
    PrintFigure("segment before", before, wholeFloor);
    std::printf("%-16s %4dx%-4d  before / now %.2f (medians %.2f / %.2f ms)\n", "speed-up", width,
                height, Quantile(before, 0.5) / Quantile(segment, 0.5), Quantile(before, 0.5),
                Quantile(segment, 0.5));

    int moves = segments / 2;
    double now = DragRate(window, moves, 0, width, height);
    gApp.updateLayeredWindowIndirect = nullptr;
    double then = DragRate(window, moves, moves, width, height);
    gApp.updateLayeredWindowIndirect = indirect;
    std::printf("%-16s %4dx%-4d  now %.0f segments/s, before %.0f segments/s (%d moves each)\n",
                "fast drag", width, height, now, then, moves);
    std::fflush(stdout);

    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
