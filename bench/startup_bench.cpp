// From process start to the overlay shown, for the program and for its floor
// (startup_floor.exe: the same libraries and one layered window with its
// canvas filled with the backdrop's pixel), started in turn; then what the
// overlay's backdrop step costs at this screen size, timed in this process,
// beside the stretch of the image over the screen that it replaced.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/gdi.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"
#include "res/resource.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindOverlay(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    if (pid == search->pid && IsWindowVisible(window) && (exStyle & WS_EX_LAYERED)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the exe, waits for its visible layered window and ends it again;
// returns the milliseconds from the start to that window, or -1.
double TimeToOverlay(const char* exe) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string command = std::string("\"") + exe + "\"";
    double start = NowMs();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    Search search = {process.dwProcessId, nullptr};
    while (!search.found && NowMs() - start < 60000) {
        EnumWindows(FindOverlay, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            Sleep(1);
        }
    }
    double elapsed = search.found ? NowMs() - start : -1;
    // The program's own exit waits for its toolbar to be withdrawn, which
    // is not what is measured here.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

// The overlay's backdrop step as it is (image loaded and decoded, its one
// pixel filled in), the image's load alone, and the stretch of the loaded
// image over the canvas that the fill replaced.
struct BackdropTimes {
    std::vector<double> step;
    std::vector<double> load;
    std::vector<double> stretch;
};

BackdropTimes TimeBackdrop(int runs) {
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    Canvas canvas = CreateCanvas(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    BackdropTimes times;
    for (int i = 0; i < runs; ++i) {
        OwnedGraphics graphics(OpenCanvasGraphics(canvas));
        double start = NowMs();
        DrawBackdrop(canvas, graphics);
        times.step.push_back(NowMs() - start);
        start = NowMs();
        OwnedImage image;
        LoadPngResource(IDR_BACKDROP, "PNG", image.out());
        times.load.push_back(NowMs() - start);
        start = NowMs();
        gdip::GdipDrawImageRectI(graphics, image, 0, 0, canvas.width + 6, canvas.height + 6);
        times.stretch.push_back(NowMs() - start);
    }
    ReleaseCanvas(canvas);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench Zintora.exe startup_floor.exe [runs]\n");
        return 2;
    }
    int runs = argc > 3 ? std::atoi(argv[3]) : 10;
    // The first start of each in a fresh prefix fills Wine's caches; that
    // is not the start-up a user sees every day.
    for (const char* exe : {argv[1], argv[2]}) {
        if (TimeToOverlay(exe) < 0) {
            std::fprintf(stderr, "no overlay from %s\n", exe);
            return 1;
        }
    }
    std::vector<double> program;
    std::vector<double> floor;
    for (int i = 0; i < runs; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool programNow = (turn == 0) == (i % 2 == 0);
            double elapsed = TimeToOverlay(programNow ? argv[1] : argv[2]);
            if (elapsed < 0) {
                std::fprintf(stderr, "no overlay from %s\n", programNow ? argv[1] : argv[2]);
                return 1;
            }
            (programNow ? program : floor).push_back(elapsed);
        }
    }
    PrintFigure("start-up", program, floor);

    BackdropTimes backdrop = TimeBackdrop(3);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    double stretch = Quantile(backdrop.stretch, 0.5);
    std::printf(
        "%-16s %4dx%-4d  step %.2f ms  (image load %.2f ms)  stretch it replaced %.2f ms  %.0f ns "
        "a "
        "pixel  (runs %u)\n",
        "backdrop", width, height, Quantile(backdrop.step, 0.5), Quantile(backdrop.load, 0.5),
        stretch, 1e6 * stretch / (double(width) * height), unsigned(backdrop.stretch.size()));
    return 0;
}
