// The cost of an undo and a redo at the current screen size with a full
// history of brush strokes, beside the whole-canvas present they are held
// to; what one brush segment costs to draw without a present (a redo and a
// fold pay it per segment); what a release costs once the history is full;
// and the memory the history holds after those strokes and after a long
// session.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_ink.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"
#include "overlay/actions.h"

namespace {

template <typename Action>
std::vector<double> Timed(int times, Action action) {
    std::vector<double> samples;
    for (int i = 0; i < times; ++i) {
        double start = NowMs();
        action();
        samples.push_back(NowMs() - start);
        PumpMessages();
    }
    return samples;
}

double Mib(size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

void PrintTime(const char* figure, const std::vector<double>& samples, double present) {
    double median = Quantile(samples, 0.5);
    std::printf("%-16s %4dx%-4d  median %8.2f ms  p95 %8.2f ms  = %.2f whole presents (%u runs)\n",
                figure, gApp.canvas.width, gApp.canvas.height, median, Quantile(samples, 0.95),
                median / present, unsigned(samples.size()));
}

void PrintMemory(const char* when) {
    const History& history = gApp.pages.ShownPage();
    size_t canvasBytes = size_t(gApp.canvas.width) * size_t(gApp.canvas.height) * 4;
    std::printf(
        "%-16s %4dx%-4d  %s: %.1f MiB = 2 pictures %.1f + patches %.2f (%u of %u actions) + "
        "points and the rest %.2f; %u to redo\n",
        "history memory", gApp.canvas.width, gApp.canvas.height, when, Mib(history.Bytes()),
        Mib(2 * canvasBytes), Mib(history.PatchBytes()), unsigned(history.PatchedActions()),
        unsigned(history.UndoDepth()),
        Mib(history.Bytes() - 2 * canvasBytes - history.PatchBytes()),
        unsigned(history.RedoDepth()));
}

}  // namespace

int main(int argc, char** argv) {
    int strokes = argc > 1 ? std::atoi(argv[1]) : 100;
    int segments = argc > 2 ? std::atoi(argv[2]) : 200;
    int sessionStrokes = argc > 3 ? std::atoi(argv[3]) : 300;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);

    HWND window = OpenBenchOverlay("ZintoraUndoBench");

    std::vector<double> present = Timed(40, [&] { PresentCanvas(window); });
    double presentMedian = Quantile(present, 0.5);
    std::printf("%-16s %4dx%-4d  median %8.2f ms  p95 %8.2f ms\n", "whole present", width, height,
                presentMedian, Quantile(present, 0.95));

    StrokeMaker maker(width, height);
    std::vector<double> segmentTimes;
    std::vector<double> releases;
    for (int i = 0; i < strokes; ++i) {
        releases.push_back(DrawStroke(maker.Next(segments), &segmentTimes));
    }
    PresentCanvas(window);
    PrintTime("brush segment", segmentTimes, presentMedian);
    PrintTime("release", releases, presentMedian);
    double replayAll = 0;
    for (double t : segmentTimes) {
        replayAll += t;
    }
    std::printf(
        "%-16s %4dx%-4d  %.0f ms to draw all %d strokes again (an undo without its patch)\n",
        "replay all", width, height, replayAll, strokes);
    PrintMemory("after the strokes");

    // Each release from here on folds the oldest stroke into the base.
    std::vector<double> folding;
    for (int i = 0; i < 10; ++i) {
        folding.push_back(DrawStroke(maker.Next(segments), nullptr));
    }
    PrintTime("release, full", folding, presentMedian);

    std::vector<double> undos;
    std::vector<double> redos;
    for (int round = 0; round < 3; ++round) {
        for (double t : Timed(10, [&] { UndoOnOverlay(window); })) {
            undos.push_back(t);
        }
        for (double t : Timed(10, [&] { RedoOnOverlay(window); })) {
            redos.push_back(t);
        }
    }
    PrintTime("undo stroke", undos, presentMedian);
    PrintTime("redo stroke", redos, presentMedian);

    ClearCanvasAsAction();
    PresentCanvas(window);
    std::vector<double> clearUndos;
    std::vector<double> clearRedos;
    for (int round = 0; round < 8; ++round) {
        clearUndos.push_back(Timed(1, [&] { UndoOnOverlay(window); })[0]);
        clearRedos.push_back(Timed(1, [&] { RedoOnOverlay(window); })[0]);
    }
    PrintTime("undo clear", clearUndos, presentMedian);
    PrintTime("redo clear", clearRedos, presentMedian);

    // A long session: strokes and now and then a clear, an undo and a redo.
    for (int i = 0; i < sessionStrokes; ++i) {
        DrawStroke(maker.Next(segments), nullptr);
        if (i % 25 == 24) {
            ClearCanvasAsAction();
        }
        if (i % 10 == 9) {
            UndoOnOverlay(window);
            RedoOnOverlay(window);
        }
    }
    char when[64];
    std::snprintf(when, sizeof when, "after %d more strokes", sessionStrokes);
    PrintMemory(when);

    // Everything taken back and done again, one key at a time: the undo of
    // an action whose patch was let go draws all before it again.
    std::vector<double> undoAll =
        Timed(int(gApp.pages.ShownPage().UndoDepth()), [&] { UndoOnOverlay(window); });
    std::vector<double> redoAll =
        Timed(int(gApp.pages.ShownPage().RedoDepth()), [&] { RedoOnOverlay(window); });
    for (const auto& [figure, samples] :
         {std::pair{"undo all", &undoAll}, std::pair{"redo all", &redoAll}}) {
        unsigned slow = 0;
        for (double t : *samples) {
            slow += t > 3 * presentMedian;
        }
        std::printf("%-16s %4dx%-4d  median %8.2f ms  max %8.2f ms  over 3 presents: %u of %u\n",
                    figure, width, height, Quantile(*samples, 0.5), Quantile(*samples, 1.0), slow,
                    unsigned(samples->size()));
    }
    std::fflush(stdout);

    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
