// The cost of one move of a rubber-band line (Shift held at the press) as
// the overlay handles it, beside two floors at the current screen size, all
// three in turn: the same line drawn with GDI+ directly and then the bare
// layered update of the same rectangle, the old and the new figure's
// together, which is what the handler hands the window manager (the drawn
// floor: the ratio shows only what is ours), and that bare update alone (the
// bare floor). The line runs from a press at the left across the whole
// screen, so the rectangle grows to the screen's width; the bare update of
// the whole canvas is printed beside it for scale.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"
#include "drawing/shapes.h"
#include "overlay/strokes.h"
#include "overlay/pens.h"

namespace {

// The pointer's way across the screen, from the press at the left edge to
// the right one, waving up and down a little as a hand does.
POINT PointerAt(int i, int moves, int width, int height) {
    double along = double(i) / double(moves);
    return {width / 20 + int(along * width * 0.9),
            height / 2 + int(height / 8 * std::sin(along * 12.0))};
}

// One drag with the tool's pen: press, `moves` moves in turn with the two
// floors of each, release.
void Drag(HWND window, ToolMode tool, int moves, std::vector<std::vector<double>>& times) {
    gApp.toolMode = tool;
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    StrokePen pen = StrokePenFor(tool, 0, gApp.dpi);
    POINT press = PointerAt(0, moves, width, height);
    SetCursorPos(press.x, press.y);
    OnOverlayButtonDown(window, MK_LBUTTON | MK_SHIFT);
    CanvasRect shown = {};
    POINT to = press;
    RECT dirty = {0, 0, 0, 0};
    int i = 0;
    auto handler = [&] {
        to = PointerAt(++i, moves, width, height);
        CanvasRect figure = ShapeDirtyRect(ShapeKind::Line, {press.x, press.y}, {to.x, to.y},
                                           pen.width, width, height);
        CanvasRect both = UnionRect(shown, figure);
        dirty = {both.left, both.top, both.right, both.bottom};
        shown = figure;
        SetCursorPos(to.x, to.y);
        double start = NowMs();
        OnOverlayMouseMove(window, MK_LBUTTON);
        return NowMs() - start;
    };
    auto drawn = [&] {
        double start = NowMs();
        FloorDrawLine(press, to, pen.argb, pen.width);
        return NowMs() - start + TimedIndirectPresent(window, nullptr, &dirty);
    };
    auto bare = [&] { return TimedIndirectPresent(window, nullptr, &dirty); };
    TimeInRotation(moves, {handler, drawn, bare}, times);
    // Every fifth release writes a capture; the bench's write none.
    gApp.strokeCounter = 0;
    OnOverlayButtonUp();
    PumpMessages();
}

}  // namespace

int main(int argc, char** argv) {
    int moves = argc > 1 ? std::atoi(argv[1]) : 200;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraShapeBench");
    if (!gApp.updateLayeredWindowIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }

    std::vector<std::vector<double>> pen;
    std::vector<std::vector<double>> brush;
    // The first press makes the history's two pictures of the canvas; a
    // drag before the timed ones keeps that out of them.
    Drag(window, ToolMode::Pen, 10, pen);
    pen = {};
    for (int round = 0; round < 2; ++round) {
        Drag(window, ToolMode::Pen, moves, pen);
        Drag(window, ToolMode::Brush, moves, brush);
    }
    std::vector<double> whole;
    for (int i = 0; i < 40; ++i) {
        whole.push_back(TimedIndirectPresent(window, nullptr, nullptr));
        PumpMessages();
    }
    // What the handler adds to the present: the figure drawn alone, the
    // longest of the drag, for each pen.
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    POINT from = PointerAt(0, moves, width, height);
    POINT to = PointerAt(moves, moves, width, height);
    std::vector<double> penLine;
    std::vector<double> brushLine;
    for (int i = 0; i < 40; ++i) {
        for (ToolMode tool : {ToolMode::Pen, ToolMode::Brush}) {
            double start = NowMs();
            DrawShape(gApp.canvas, ShapeKind::Line, from, to, StrokePenFor(tool, 0, gApp.dpi),
                      nullptr);
            (tool == ToolMode::Pen ? penLine : brushLine).push_back(NowMs() - start);
        }
    }

    PrintFigure("pen line/drawn", pen[0], pen[1]);
    PrintFigure("pen line/bare", pen[0], pen[2]);
    PrintFigure("brush line/drawn", brush[0], brush[1]);
    PrintFigure("brush line/bare", brush[0], brush[2]);
    std::printf(
        "%-16s %4dx%-4d  whole-canvas update %.2f ms (median of %u); the longest line "
        "alone %.2f ms (pen), %.2f ms (brush)\n",
        "for scale", width, height, Quantile(whole, 0.5), unsigned(whole.size()),
        Quantile(penLine, 0.5), Quantile(brushLine, 0.5));
    std::fflush(stdout);

    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
