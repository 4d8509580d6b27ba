// The cost of a page turn on the white board, as the key runs it, between
// two pages of 50 brush strokes each, against its floor at the current
// screen size: bringing the page's picture back into the canvas (one copy
// of a whole picture kept aside) and one whole present. The program's turn
// also keeps the page it leaves as runs, brings the other back from its
// runs and shows the page number. Each turn comes a key press's gap after
// the last present.
//
// Then, with a count of pages and strokes given, the memory: that many
// pages of that many brush strokes each, and the private bytes of the
// process with the page shown.
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_ink.h"
#include "bench/bench_load.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/commands.h"
#include "overlay/page_number.h"

namespace {

constexpr int kSegments = 40;

void DrawPage(StrokeMaker& maker, int strokes) {
    for (int i = 0; i < strokes; ++i) {
        DrawStroke(maker.Next(kSegments), nullptr);
    }
}

std::vector<uint32_t> CanvasPicture() {
    auto* pixels = static_cast<uint32_t*>(gApp.canvas.bits);
    return {pixels, pixels + size_t(gApp.canvas.width) * size_t(gApp.canvas.height)};
}

double Mib(size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

// The process's private bytes: Windows gives them as PrivateUsage; Wine 8
// leaves that 0 and gives the page-file usage, which Windows counts alike.
size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 60;
    int memoryPages = argc > 2 ? std::atoi(argv[2]) : 0;
    int memoryStrokes = argc > 3 ? std::atoi(argv[3]) : 50;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraPageBench");
    HDC windowDc = GetDC(window);
    StrokeMaker maker(gApp.canvas.width, gApp.canvas.height);

    SwitchBoard(window, Board::White);
    DrawPage(maker, 50);
    std::vector<std::vector<uint32_t>> pictures = {CanvasPicture()};
    TurnPage(window, PageRequest::Next);
    DrawPage(maker, 50);
    pictures.push_back(CanvasPicture());
    PresentCanvas(window);
    PumpMessages();

    auto* pixels = static_cast<uint32_t*>(gApp.canvas.bits);
    std::vector<double> program;
    std::vector<double> floor;
    // The floor copies back the picture of the page shown, so the canvas
    // stays as the program's pages know it.
    TimeInTurn(
        runs,
        [&] {
            bool last = gApp.pages.Shown().ShownIndex() == 1;
            TurnPage(window, last ? PageRequest::Previous : PageRequest::Next);
        },
        [&] {
            const std::vector<uint32_t>& shown = pictures[gApp.pages.Shown().ShownIndex()];
            std::copy(shown.begin(), shown.end(), pixels);
            POINT origin = {0, 0};
            SIZE size = {gApp.canvas.width, gApp.canvas.height};
            gApp.updateLayeredWindow(window, windowDc, &origin, &size, gApp.canvas.dc, &origin, 0,
                                     &gApp.overlayBlend, ULW_ALPHA);
        },
        program, floor, [] { Sleep(kKeyGapMs); });
    PrintFigure("page turn", program, floor);
    PrintLoad("page turn");

    // Where the turn's time goes: the pages' side (the page left kept as
    // runs, the other brought back), the whole present, the number.
    std::vector<double> pages;
    std::vector<double> present;
    std::vector<double> number;
    for (int i = 0; i < runs; ++i) {
        Sleep(kKeyGapMs);
        bool last = gApp.pages.Shown().ShownIndex() == 1;
        double start = NowMs();
        TurnPageAsAction(last ? PageRequest::Previous : PageRequest::Next);
        double turned = NowMs();
        PresentCanvas(window);
        double presented = NowMs();
        ShowPageNumber(window);
        double shown = NowMs();
        pages.push_back(turned - start);
        present.push_back(presented - turned);
        number.push_back(shown - presented);
        PumpMessages();
    }
    std::printf("%-20s %4dx%-4d  pages %.2f ms, present %.2f ms, number %.2f ms (medians)\n",
                "page turn parts", gApp.canvas.width, gApp.canvas.height, Quantile(pages, 0.5),
                Quantile(present, 0.5), Quantile(number, 0.5));
    ReleaseDC(window, windowDc);

    if (memoryPages > 0) {
        while (int(gApp.pages.Shown().Count()) < memoryPages) {
            TurnPage(window, PageRequest::New);
            DrawPage(maker, memoryStrokes);
        }
        std::printf(
            "%-20s %4dx%-4d  %d pages of %d strokes: kept aside %.1f MiB (%.2f a page), page "
            "shown %.1f MiB, private bytes %.1f MiB\n",
            "pages memory", gApp.canvas.width, gApp.canvas.height, int(gApp.pages.Shown().Count()),
            memoryStrokes, Mib(gApp.pages.KeptBytes()),
            Mib(gApp.pages.KeptBytes()) / double(gApp.pages.Shown().Count() - 1),
            Mib(gApp.pages.ShownPage().Bytes()), Mib(PrivateBytes()));
        std::fflush(stdout);
    }
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
