// Times SaveCapture end to end into the folder named by config.ini beside
// this program, as the capture button runs it, against its floor: the same
// ordered screen grab and JPEG encode made directly, with no folder listing,
// naming or settings, interleaved.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_capture.h"
#include "bench/bench_stats.h"
#include "capture/capture.h"

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    WCHAR floorPath[MAX_PATH];
    GetTempPathW(MAX_PATH, floorPath);
    std::wcscat(floorPath, L"zintora-capture-floor.jpg");
    // The first capture loads the codecs; it is not what a user waits for
    // on every later click.
    SaveCapture(nullptr);
    GrabAndEncode(floorPath);
    std::vector<double> program;
    std::vector<double> floor;
    TimeInTurn(
        runs, [] { SaveCapture(nullptr); }, [&] { GrabAndEncode(floorPath); }, program, floor);
    DeleteFileW(floorPath);
    PrintFigure("capture", program, floor);
    return 0;
}
