// Bringing a lesson back from its journal: 2,000 strokes read from the
// journal's bytes and made again through the history onto the canvas, then
// one whole present, against a floor that draws the same segments with
// GDI+ directly and presents the whole canvas once. The two run in turn,
// each from a canvas holding only the backdrop.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "drawing/journal.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/pens.h"

namespace {

constexpr int kSegmentsPerStroke = 12;

// Strokes of a hand's length spread over the whole screen, with the pen,
// the pencil and the brush in turn.
std::vector<JournalRecord> MakeLesson(int strokes, int width, int height) {
    constexpr ToolMode kDrawingTools[] = {ToolMode::Pen, ToolMode::Pencil, ToolMode::Brush};
    std::vector<JournalRecord> records;
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(range));
    };
    for (int i = 0; i < strokes; ++i) {
        JournalRecord stroke = MakeRecord(RecordKind::Stroke);
        stroke.clipWidth = width;
        stroke.clipHeight = height;
        StrokePen pen = StrokePenFor(kDrawingTools[i % 3], i % 30, gApp.dpi);
        CanvasPoint at = {next(width), next(height)};
        stroke.steps.push_back({at, {}});
        for (int s = 0; s < kSegmentsPerStroke; ++s) {
            at = {std::clamp(at.x + next(41) - 20, 0, width - 1),
                  std::clamp(at.y + next(41) - 20, 0, height - 1)};
            stroke.steps.push_back({at, pen});
        }
        records.push_back(std::move(stroke));
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    int strokes = argc > 1 ? std::atoi(argv[1]) : 2000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraLessonBench");
    if (!gApp.updateLayeredWindowIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    std::vector<JournalRecord> lesson = MakeLesson(strokes, width, height);
    std::vector<uint8_t> bytes;
    AppendHeader(bytes, {width, height, gApp.dpi});
    for (const JournalRecord& record : lesson) {
        AppendRecord(bytes, record);
    }

    auto program = [&] {
        double start = NowMs();
        JournalRead read = ReadJournal(bytes.data(), bytes.size());
        JournalFound found;
        found.header = read.header;
        found.records = std::move(read.records);
        ReplayLesson(found);
        PresentCanvas(window);
        return NowMs() - start;
    };
    auto floor = [&] {
        double start = NowMs();
        for (const JournalRecord& stroke : lesson) {
            for (size_t i = 1; i < stroke.steps.size(); ++i) {
                const StrokeStep& from = stroke.steps[i - 1];
                const StrokeStep& to = stroke.steps[i];
                FloorDrawLine({from.at.x, from.at.y}, {to.at.x, to.at.y}, to.pen.argb,
                              to.pen.width);
            }
        }
        return NowMs() - start + TimedIndirectPresent(window, nullptr, nullptr);
    };
    // Each run starts from the backdrop alone, with a history of nothing.
    auto settle = [] {
        gApp.pages = ViewPages();
        FillWithBackdropColour(gApp.canvas);
    };
    std::vector<std::vector<double>> times;
    TimeInRotation(rounds, {program, floor}, times, settle);
    char figure[64];
    std::snprintf(figure, sizeof figure, "lesson %d strokes", strokes);
    PrintFigure(figure, times[0], times[1]);

    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
