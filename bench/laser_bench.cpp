// The laser pen's costs at the current screen size. A segment as the
// overlay handles it (the cursor the platform asks for, then the move:
// drawn into the laser's layer, laid over the canvas and presented) against
// a floor that draws the same segment into a layer of its own and presents
// that segment's rectangle of it, in turn, each a mouse report's gap after
// the pointer's move. Then the fade after the hold: how many steps it
// presents, in how long, whether each step presents only the laser's
// rectangle, and whether a timer is left once it has gone.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/gdi.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "drawing/dirty_rect.h"
#include "overlay/canvas.h"
#include "overlay/laser.h"
#include "overlay/pens.h"
#include "overlay/strokes.h"
#include "settings/config.h"
#include "state/app_state.h"

namespace {

POINT PointOnCircle(int i, int width, int height) {
    double angle = i * 0.05;
    return {width / 2 + int(100 * std::cos(angle)), height / 2 + int(100 * std::sin(angle))};
}

void Move(HWND window) {
    OnOverlaySetCursor(window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    OnOverlayMouseMove(window, MK_LBUTTON);
}

// The presents of the fade, as the platform is asked for them.
struct FadeStep {
    double atMs;
    RECT part;
};
std::vector<FadeStep> steps;
UpdateLayeredWindowIndirectFn platformIndirect = nullptr;

BOOL WINAPI CountedIndirect(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
    steps.push_back({NowMs(), info->prcDirty ? *info->prcDirty : RECT{-1, -1, -1, -1}});
    return platformIndirect(window, info);
}

void TimeSegments(HWND window, int segments) {
    int width = gApp.canvas.width;
    int height = gApp.canvas.height;
    StrokePen pen = StrokePenFor(ToolMode::Laser, 0, gApp.dpi);
    Canvas floorLayer = CreateCanvas(width, height);
    int next = 0;
    POINT start = PointOnCircle(next, width, height);
    SetCursorPos(start.x, start.y);
    OnOverlayButtonDown(window, MK_LBUTTON);
    POINT from = start;
    POINT to = start;
    RECT dirty = {0, 0, 0, 0};
    auto handler = [&] {
        from = gApp.lastPoint;
        to = PointOnCircle(++next, width, height);
        SetCursorPos(to.x, to.y);
        Sleep(kPointerGapMs);
        double begin = NowMs();
        Move(window);
        return NowMs() - begin;
    };
    auto floor = [&] {
        SetCursorPos(to.x + 1, to.y);
        Sleep(kPointerGapMs);
        double begin = NowMs();
        CanvasRect changed = PaintLaserSegment(floorLayer, from, to, pen);
        dirty = {changed.left, changed.top, changed.right, changed.bottom};
        POINT origin = {0, 0};
        POINT source = {0, 0};
        SIZE size = {width, height};
        UPDATELAYEREDWINDOWINFO info = {};
        info.cbSize = sizeof info;
        info.pptDst = &origin;
        info.psize = &size;
        info.hdcSrc = floorLayer.dc;
        info.pptSrc = &source;
        info.pblend = &gApp.overlayBlend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = &dirty;
        platformIndirect(window, &info);
        return NowMs() - begin;
    };
    std::vector<std::vector<double>> times;
    TimeInRotation(segments, {handler, floor}, times);
    PrintFigure("laser segment", times[0], times[1]);
    ReleaseCanvas(floorLayer);
}

void TimeFade(HWND window) {
    CanvasRect bounds = gApp.laser.bounds;
    steps.clear();
    gApp.updateLayeredWindowIndirect = CountedIndirect;
    OnOverlayButtonUp();
    double ended = NowMs();
    while (gApp.laser.shownOn && NowMs() - ended < 15000) {
        MSG message;
        if (!PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        if (message.wParam == kLaserTimer) {
            OnLaserTimer(window);
        }
    }
    gApp.updateLayeredWindowIndirect = platformIndirect;
    // The steps that dim the laser, then the one that takes it off: all
    // but the first present of the release's end dot.
    int fadeSteps = 0;
    bool onlyTheLaser = true;
    double first = 0;
    double last = 0;
    for (const FadeStep& step : steps) {
        if (step.atMs - ended < 100) {
            continue;
        }
        first = fadeSteps == 0 ? step.atMs : first;
        last = step.atMs;
        ++fadeSteps;
        onlyTheLaser = onlyTheLaser && step.part.left >= bounds.left &&
                       step.part.top >= bounds.top && step.part.right <= bounds.right &&
                       step.part.bottom <= bounds.bottom;
    }
    std::printf(
        "%-16s %4dx%-4d  %d steps in %.0f ms, %.0f ms after the release; each only the "
        "laser's %dx%d: %s; a timer left: %s\n",
        "laser fade", gApp.canvas.width, gApp.canvas.height, fadeSteps, last - first, last - ended,
        bounds.right - bounds.left, bounds.bottom - bounds.top, onlyTheLaser ? "yes" : "NO",
        KillTimer(window, kLaserTimer) ? "YES" : "no");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int segments = argc > 1 ? std::atoi(argv[1]) : 400;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    HWND window = OpenBenchOverlay("ZintoraLaserBench");
    platformIndirect = gApp.updateLayeredWindowIndirect;
    if (!platformIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }
    WriteSetting("config", "laser", "0.5");
    gApp.toolMode = ToolMode::Laser;
    TimeSegments(window, segments);
    TimeFade(window);
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
