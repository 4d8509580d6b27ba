// The cost of one stroke segment as the overlay handles it (the cursor the
// platform asks for, then the move), against two floors at the current
// screen size, all three in turn: the same anti-aliased line drawn with
// GDI+ directly and then the bare layered update of the part of the canvas
// that the segment changed (the drawn floor: the ratio shows only what is
// ours), and that bare update alone (the bare floor). Each path (a tool, or
// the eraser once it exists) is one row of kPaths with its own floor
// drawing. Every move comes a mouse report's gap after the pointer's. A
// fast drag then shows how many segments a second the handler sustains,
// moves back to back.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "drawing/dirty_rect.h"
#include "overlay/canvas.h"
#include "overlay/strokes.h"
#include "overlay/pens.h"
#include "settings/journal_file.h"

namespace {

// Short segments around a circle, as a hand would draw them.
POINT PointOnCircle(int i, int width, int height) {
    double angle = i * 0.05;
    return {width / 2 + int(100 * std::cos(angle)), height / 2 + int(100 * std::sin(angle))};
}

// A way of drawing with the mouse, timed through the overlay's handlers:
// the tool it takes, and the floor's drawing of the segment the handler
// drew last.
struct DrawingPath {
    const char* figure;
    ToolMode tool;
    void (*floorDraw)(POINT from, POINT to, const StrokePen& pen);
};

void FloorLine(POINT from, POINT to, const StrokePen& pen) {
    FloorDrawLine(from, to, pen.argb, pen.width);
}

constexpr DrawingPath kPaths[] = {
    {"pen segment", ToolMode::Pen, FloorLine},
    {"brush segment", ToolMode::Brush, FloorLine},
};

// One move through the overlay's handlers, with the cursor at `to`: the
// cursor the platform asks for before the move, then the move itself.
void Move(HWND window) {
    OnOverlaySetCursor(window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    OnOverlayMouseMove(window, MK_LBUTTON);
}

// The handler, the drawn floor and the bare floor in turn, `segments` of
// each; the floors redo the segment the handler drew last.
void TimePath(HWND window, const DrawingPath& path, int segments, int& next) {
    gApp.toolMode = path.tool;
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    StrokePen pen = StrokePenFor(path.tool, 0, gApp.dpi);
    gApp.drawing = true;
    gApp.lastPoint = PointOnCircle(next, width, height);
    POINT from = gApp.lastPoint;
    POINT to = from;
    RECT dirty = {0, 0, 0, 0};
    auto handler = [&] {
        from = gApp.lastPoint;
        to = PointOnCircle(++next, width, height);
        SetCursorPos(to.x, to.y);
        Sleep(kPointerGapMs);
        double start = NowMs();
        Move(window);
        double elapsed = NowMs() - start;
        CanvasRect changed =
            SegmentDirtyRect({to.x, to.y}, {from.x, from.y}, pen.width, width, height);
        dirty = {changed.left, changed.top, changed.right, changed.bottom};
        return elapsed;
    };
    // A minimal program's move also follows the pointer's, so each floor
    // follows a move of the pointer too, as far after it as the handler.
    auto drawn = [&] {
        SetCursorPos(to.x + 1, to.y);
        Sleep(kPointerGapMs);
        double start = NowMs();
        path.floorDraw(from, to, pen);
        return NowMs() - start + TimedIndirectPresent(window, nullptr, &dirty);
    };
    auto bare = [&] {
        SetCursorPos(to.x - 1, to.y);
        Sleep(kPointerGapMs);
        return TimedIndirectPresent(window, nullptr, &dirty);
    };
    std::vector<std::vector<double>> times;
    TimeInRotation(segments, {handler, drawn, bare}, times);
    gApp.drawing = false;
    PrintFigure((std::string(path.figure) + "/drawn").c_str(), times[0], times[1]);
    PrintFigure((std::string(path.figure) + "/bare").c_str(), times[0], times[2]);
}

// Segments a second through the handler over `moves` moves in a row, the
// queue emptied between them as the dialog loop would.
double DragRate(HWND window, int moves, int first, int width, int height) {
    gApp.drawing = true;
    double start = NowMs();
    for (int i = 0; i < moves; ++i) {
        POINT to = PointOnCircle(first + i, width, height);
        SetCursorPos(to.x, to.y);
        Move(window);
        PumpMessages();
    }
    gApp.drawing = false;
    return moves * 1000.0 / (NowMs() - start);
}

}  // namespace

int main(int argc, char** argv) {
    int segments = argc > 1 ? std::atoi(argv[1]) : 400;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraStrokeBench");
    if (!gApp.updateLayeredWindowIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }
    // With the journal on, as the program runs: a stroke's segments write
    // nothing to it, only its end does.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    gApp.journal.on = true;
    gApp.journal.path = std::wstring(temp) + L"ZintoraStrokeBench.journal";
    int next = 0;
    for (const DrawingPath& path : kPaths) {
        TimePath(window, path, segments, next);
    }
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    int moves = segments / 2;
    gApp.toolMode = ToolMode::Pen;
    std::printf("%-16s %4dx%-4d  %.0f segments/s (%d moves in a row)\n", "fast drag", width, height,
                DragRate(window, moves, next, width, height), moves);
    std::fflush(stdout);

    EndJournal();
    DeleteFileW(gApp.journal.path.c_str());
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
