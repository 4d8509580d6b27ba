// Whether what a user does costs more with ink on the screen. A stroke's
// segment, a shape's move, an undo and a redo, and a capture, each through
// the program's handlers on a canvas holding 500 and then 2,000 strokes,
// beside the same on a canvas holding none, in turn, the one that goes
// first swapping every round. Each canvas has its own history and both are
// presented on the same overlay.
//   ink_bench [segments] [captures]
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_capture.h"
#include "bench/bench_ink.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "capture/capture.h"
#include "overlay/canvas.h"
#include "overlay/strokes.h"
#include "overlay/actions.h"

namespace {

// A canvas with its history, put in the program's place while it is timed.
struct Ink {
    Canvas canvas = {};
    History history;
};

Ink BlankInk() {
    Ink ink;
    ink.canvas = CreateCanvas(gApp.canvas.width, gApp.canvas.height);
    OwnedGraphics graphics(OpenCanvasGraphics(ink.canvas));
    DrawBackdrop(ink.canvas, graphics);
    return ink;
}

// Swaps the ink with the program's canvas and history: once to put it in,
// once more to take it out.
void Swap(Ink& ink) {
    std::swap(gApp.canvas, ink.canvas);
    std::swap(gApp.pages.ShownPage(), ink.history);
}

// Runs `action` with `ink` in the program's place; gives its time.
template <typename Action>
double TimedWith(Ink& ink, Action action) {
    Swap(ink);
    double start = NowMs();
    action();
    double elapsed = NowMs() - start;
    Swap(ink);
    PumpMessages();
    return elapsed;
}

template <typename Action>
void WithInk(Ink& ink, Action action) {
    Swap(ink);
    action();
    Swap(ink);
    PumpMessages();
}

// `action(i)` on the canvas with ink and on the one without, in turn, for
// i from 1 to `rounds`.
template <typename Action>
void InTurn(int rounds, Ink& inked, Ink& blank, Action action, std::vector<double>& withInk,
            std::vector<double>& without) {
    for (int i = 1; i <= rounds; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool inkNow = (turn == 0) == (i % 2 == 0);
            double elapsed = TimedWith(inkNow ? inked : blank, [&] { action(i); });
            (inkNow ? withInk : without).push_back(elapsed);
        }
    }
}

// The pointer's way for the timed drags: round a circle for a stroke, from
// the left across most of the screen for a shape.
POINT OnCircle(int i) {
    double angle = i * 0.05;
    return {gApp.canvas.width / 2 + int(100 * std::cos(angle)),
            gApp.canvas.height / 2 + int(100 * std::sin(angle))};
}

POINT Across(int i, int moves) {
    double along = double(i) / double(moves);
    return {gApp.canvas.width / 20 + int(along * gApp.canvas.width * 0.9),
            gApp.canvas.height / 2 + int(gApp.canvas.height / 8 * std::sin(along * 12.0))};
}

void Press(HWND window, Ink& ink, POINT at, WPARAM keys) {
    WithInk(ink, [&] {
        SetCursorPos(at.x, at.y);
        OnOverlayButtonDown(window, MK_LBUTTON | keys);
    });
}

void Release(Ink& ink) {
    WithInk(ink, [&] {
        // Every fifth release writes a capture; these write none.
        gApp.strokeCounter = 0;
        OnOverlayButtonUp();
    });
}

void Compare(HWND window, int strokes, Ink& inked, Ink& blank, int segments, int captures) {
    char figure[32];
    auto print = [&](const char* what, const std::vector<double>& withInk,
                     const std::vector<double>& without) {
        std::snprintf(figure, sizeof figure, "%s %d", what, strokes);
        PrintFigure(figure, withInk, without);
    };

    std::vector<double> withInk;
    std::vector<double> without;
    for (Ink* ink : {&inked, &blank}) {
        Press(window, *ink, OnCircle(0), 0);
    }
    InTurn(
        segments, inked, blank,
        [&](int i) {
            gApp.lastPoint = OnCircle(i - 1);
            POINT to = OnCircle(i);
            SetCursorPos(to.x, to.y);
            OnOverlaySetCursor(window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            OnOverlayMouseMove(window, MK_LBUTTON);
        },
        withInk, without);
    for (Ink* ink : {&inked, &blank}) {
        Release(*ink);
    }
    print("segment", withInk, without);

    withInk.clear();
    without.clear();
    int moves = segments / 2;
    for (Ink* ink : {&inked, &blank}) {
        Press(window, *ink, Across(0, moves), MK_SHIFT);
    }
    InTurn(
        moves, inked, blank,
        [&](int i) {
            POINT to = Across(i, moves);
            SetCursorPos(to.x, to.y);
            OnOverlayMouseMove(window, MK_LBUTTON);
        },
        withInk, without);
    for (Ink* ink : {&inked, &blank}) {
        Release(*ink);
    }
    print("shape move", withInk, without);

    // The line just drawn taken back and done again, over and over.
    std::vector<double> redoWithInk;
    std::vector<double> redoWithout;
    withInk.clear();
    without.clear();
    for (int round = 0; round < 20; ++round) {
        InTurn(
            1, inked, blank, [&](int) { UndoOnOverlay(window); }, withInk, without);
        InTurn(
            1, inked, blank, [&](int) { RedoOnOverlay(window); }, redoWithInk, redoWithout);
    }
    print("undo", withInk, without);
    print("redo", redoWithInk, redoWithout);

    // The screen shows the canvas being captured. The capture's own floor,
    // the bare grab and encode, runs on the same screen after it, to tell
    // the encoder's share of a busier picture from the program's.
    withInk.clear();
    without.clear();
    std::vector<double> floorWithInk;
    std::vector<double> floorWithout;
    WCHAR floorPath[MAX_PATH];
    GetTempPathW(MAX_PATH, floorPath);
    std::wcscat(floorPath, L"zintora-ink-floor.jpg");
    for (int i = 0; i < captures; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool inkNow = (turn == 0) == (i % 2 == 0);
            Ink& ink = inkNow ? inked : blank;
            WithInk(ink, [&] { PresentCanvas(window); });
            (inkNow ? withInk : without).push_back(TimedWith(ink, [] { SaveCapture(nullptr); }));
            (inkNow ? floorWithInk : floorWithout).push_back(TimedWith(ink, [&] {
                GrabAndEncode(floorPath);
            }));
        }
    }
    DeleteFileW(floorPath);
    print("capture", withInk, without);
    print("grab+encode", floorWithInk, floorWithout);
}

void AddStrokes(Ink& ink, StrokeMaker& maker, int strokes) {
    WithInk(ink, [&] {
        for (int i = 0; i < strokes; ++i) {
            DrawStroke(maker.Next(30), nullptr);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    int segments = argc > 1 ? std::atoi(argv[1]) : 200;
    int captures = argc > 2 ? std::atoi(argv[2]) : 6;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraInkBench");
    std::printf("%-16s %4dx%-4d  program = with that many strokes on the canvas, floor = none\n",
                "ink", gApp.canvas.width, gApp.canvas.height);
    // The first capture loads the codecs.
    SaveCapture(nullptr);

    Ink inked = BlankInk();
    Ink blank = BlankInk();
    StrokeMaker maker(gApp.canvas.width, gApp.canvas.height);
    int drawn = 0;
    for (int strokes : {500, 2000}) {
        AddStrokes(inked, maker, strokes - drawn);
        drawn = strokes;
        Compare(window, strokes, inked, blank, segments, captures);
    }
    std::fflush(stdout);

    for (Ink* ink : {&inked, &blank}) {
        ReleaseCanvas(ink->canvas);
    }
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
