// The cost of touch on the overlay, through its WM_TOUCH handler with the
// platform's touch functions replaced by the bench's own, against floors at
// the current screen size, in turn:
// - a frame in which ten contacts each move one segment, against ten GDI+
//   segments and one bare layered update of the part all ten changed;
// - a palm's erase step (a contact too broad for a finger moving one
//   segment), against the eraser's floor: the same pixel rule on the same
//   segment and the bare update of the part it changed;
// - a frame of pointer messages in which ten contacts each bring four
//   points merged while the program was busy, against the same forty GDI+
//   segments and one bare layered update for each message, of the part its
//   contact changed.
// What lies between is the program's own: the tracker, the history's
// bookkeeping, the checks.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_load.h"
#include "bench/bench_overlay.h"
#include "bench/bench_stats.h"
#include "drawing/eraser.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/pens.h"
#include "overlay/pointer_input.h"

namespace {

constexpr int kContacts = 10;
// The points a pointer message brings, its own among them.
constexpr int kMerged = 4;
// Wider than any palm threshold at the DPIs the bench runs at.
constexpr int kPalmSide = 400;

// What the overlay's next WM_TOUCH reads.
std::vector<TOUCHINPUT> gInputs;

BOOL WINAPI BenchTouchInputInfo(HTOUCHINPUT, UINT count, TOUCHINPUT* inputs, int) {
    for (UINT i = 0; i < count && i < gInputs.size(); ++i) {
        inputs[i] = gInputs[i];
    }
    return TRUE;
}

BOOL WINAPI BenchCloseTouchInput(HTOUCHINPUT) {
    return TRUE;
}

// Contact k's point at step i: short segments around circles of its own,
// as ten hands would write.
POINT ContactPoint(int k, int i, int width, int height) {
    double angle = i * 0.05;
    int cx = width / 2 + (k % 5 - 2) * width / 6;
    int cy = height / 2 + (k / 5 * 2 - 1) * height / 5;
    return {cx + int(60 * std::cos(angle)), cy + int(60 * std::sin(angle))};
}

TOUCHINPUT Input(DWORD id, POINT at, DWORD flags, int side) {
    TOUCHINPUT input = {};
    input.x = at.x * 100;
    input.y = at.y * 100;
    input.dwID = id;
    input.dwFlags = flags;
    input.dwTime = 1;
    if (side > 0) {
        input.dwMask = TOUCHINPUTMASKF_CONTACTAREA;
        input.cxContact = DWORD(side) * 100;
        input.cyContact = DWORD(side) * 100;
    }
    return input;
}

void SendFrame(HWND window) {
    OnOverlayTouch(window, MAKEWPARAM(gInputs.size(), 0), 0);
}

// The points of each pointer's next message, oldest first.
std::vector<std::vector<POINT>> gPointerPoints;

POINTER_TOUCH_INFO TouchInfo(UINT32 id, POINT at) {
    POINTER_TOUCH_INFO touch = {};
    touch.pointerInfo.pointerType = PT_TOUCH;
    touch.pointerInfo.pointerId = id;
    touch.pointerInfo.ptPixelLocation = at;
    touch.pointerInfo.ptPixelLocationRaw = at;
    touch.pointerInfo.dwTime = 1;
    touch.pointerInfo.historyCount = UINT32(gPointerPoints[id].size());
    return touch;
}

BOOL WINAPI BenchTouchInfo(UINT32 id, POINTER_TOUCH_INFO* touch) {
    *touch = TouchInfo(id, gPointerPoints[id].back());
    return TRUE;
}

BOOL WINAPI BenchTouchInfoHistory(UINT32 id, UINT32* entries, POINTER_TOUCH_INFO* touch) {
    const std::vector<POINT>& points = gPointerPoints[id];
    UINT32 room = *entries;
    *entries = UINT32(points.size());
    for (UINT32 i = 0; i < room && i < points.size(); ++i) {
        touch[i] = TouchInfo(id, points[points.size() - 1 - i]);
    }
    return TRUE;
}

WPARAM PointerWParam(UINT32 id, WORD flags) {
    return MAKEWPARAM(id, flags);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    GdiplusSession gdiplus(&gApp.gdiplusToken);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);

    HWND window = OpenBenchOverlay("ZintoraTouchBench");
    if (!gApp.updateLayeredWindowIndirect) {
        std::printf("UpdateLayeredWindowIndirect is missing: nothing to compare\n");
        return 1;
    }
    // The program's own look at the queue, as it runs.
    gApp.pointerApi = {};
    gApp.pointerApi.peekMessage = ResolvePointerApi().peekMessage;
    gApp.pointerApi.getTouchInputInfo = BenchTouchInputInfo;
    gApp.pointerApi.closeTouchInputHandle = BenchCloseTouchInput;
    gApp.touchPath = true;
    gApp.toolMode = ToolMode::Pencil;
    StrokePen pen = StrokePenFor(gApp.toolMode, gApp.colourIndex, gApp.dpi);

    // Ten contacts land, then each frame moves all ten by a segment.
    gInputs.clear();
    for (int k = 0; k < kContacts; ++k) {
        gInputs.push_back(
            Input(DWORD(k + 1), ContactPoint(k, 0, width, height), TOUCHEVENTF_DOWN, 0));
    }
    SendFrame(window);
    std::vector<double> program;
    std::vector<double> floor;
    for (int i = 1; i <= frames; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                gInputs.clear();
                for (int k = 0; k < kContacts; ++k) {
                    gInputs.push_back(Input(DWORD(k + 1), ContactPoint(k, i, width, height),
                                            TOUCHEVENTF_MOVE, 0));
                }
                double start = NowMs();
                SendFrame(window);
                program.push_back(NowMs() - start);
            } else {
                double start = NowMs();
                CanvasRect dirty = {};
                for (int k = 0; k < kContacts; ++k) {
                    POINT from = ContactPoint(k, i - 1, width, height);
                    POINT to = ContactPoint(k, i, width, height);
                    FloorDrawLine(to, from, pen.argb, pen.width);
                    dirty = UnionRect(dirty, SegmentDirtyRect({to.x, to.y}, {from.x, from.y},
                                                              pen.width, width, height));
                }
                RECT rect = {dirty.left, dirty.top, dirty.right, dirty.bottom};
                TimedIndirectPresent(window, nullptr, &rect);
                floor.push_back(NowMs() - start);
            }
        }
        PumpMessages();
    }
    gInputs.clear();
    for (int k = 0; k < kContacts; ++k) {
        gInputs.push_back(
            Input(DWORD(k + 1), ContactPoint(k, frames, width, height), TOUCHEVENTF_UP, 0));
    }
    SendFrame(window);
    PrintFigure("ten-contact frame", program, floor);
    PrintLoad("ten-contact frame");

    // A palm lands and rubs out, a segment a frame.
    program.clear();
    floor.clear();
    uint32_t background = gApp.pages.ShownPage().CurrentBackground().pixel;
    auto* pixels = static_cast<uint32_t*>(gApp.canvas.bits);
    gInputs = {Input(100, ContactPoint(0, 0, width, height), TOUCHEVENTF_DOWN, kPalmSide)};
    SendFrame(window);
    for (int i = 1; i <= frames; ++i) {
        POINT from = ContactPoint(0, i - 1, width, height);
        POINT to = ContactPoint(0, i, width, height);
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                gInputs = {Input(100, to, TOUCHEVENTF_MOVE, kPalmSide)};
                double start = NowMs();
                SendFrame(window);
                program.push_back(NowMs() - start);
            } else {
                double start = NowMs();
                CanvasRect changed =
                    EraseSegment(pixels, width, height, {from.x, from.y}, {to.x, to.y}, kPalmSide,
                                 background, width, height);
                RECT dirty = {changed.left, changed.top, changed.right, changed.bottom};
                TimedIndirectPresent(window, nullptr, &dirty);
                floor.push_back(NowMs() - start);
            }
        }
        PumpMessages();
    }
    gInputs = {Input(100, ContactPoint(0, frames, width, height), TOUCHEVENTF_UP, kPalmSide)};
    SendFrame(window);
    PrintFigure("palm erase step", program, floor);
    PrintLoad("palm erase step");

    // Ten contacts land as pointers, then each message of each brings four
    // points, a frame all ten messages.
    program.clear();
    floor.clear();
    gApp.pointerApi.getPointerTouchInfo = BenchTouchInfo;
    gApp.pointerApi.getPointerTouchInfoHistory = BenchTouchInfoHistory;
    gPointerPoints.assign(kContacts + 1, {});
    constexpr WORD kDown =
        POINTER_MESSAGE_FLAG_NEW | POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT;
    constexpr WORD kMove = POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT;
    for (int k = 0; k < kContacts; ++k) {
        POINT at = ContactPoint(k, 0, width, height);
        gPointerPoints[k + 1] = {at};
        OnOverlayPointerDown(window, PointerWParam(k + 1, kDown), MAKELPARAM(at.x, at.y));
    }
    for (int i = 1; i <= frames; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                double start = NowMs();
                for (int k = 0; k < kContacts; ++k) {
                    std::vector<POINT>& points = gPointerPoints[k + 1];
                    points.clear();
                    for (int m = 1; m <= kMerged; ++m) {
                        points.push_back(ContactPoint(k, (i - 1) * kMerged + m, width, height));
                    }
                    OnOverlayPointerUpdate(window, PointerWParam(k + 1, kMove),
                                           MAKELPARAM(points.back().x, points.back().y));
                }
                program.push_back(NowMs() - start);
            } else {
                double start = NowMs();
                for (int k = 0; k < kContacts; ++k) {
                    CanvasRect dirty = {};
                    for (int m = 1; m <= kMerged; ++m) {
                        POINT from = ContactPoint(k, (i - 1) * kMerged + m - 1, width, height);
                        POINT to = ContactPoint(k, (i - 1) * kMerged + m, width, height);
                        FloorDrawLine(to, from, pen.argb, pen.width);
                        dirty = UnionRect(dirty, SegmentDirtyRect({to.x, to.y}, {from.x, from.y},
                                                                  pen.width, width, height));
                    }
                    RECT rect = {dirty.left, dirty.top, dirty.right, dirty.bottom};
                    TimedIndirectPresent(window, nullptr, &rect);
                }
                floor.push_back(NowMs() - start);
            }
        }
        PumpMessages();
    }
    for (int k = 0; k < kContacts; ++k) {
        POINT at = ContactPoint(k, frames * kMerged, width, height);
        gPointerPoints[k + 1] = {at};
        OnOverlayPointerUp(window, PointerWParam(k + 1, POINTER_MESSAGE_FLAG_INRANGE),
                           MAKELPARAM(at.x, at.y));
    }
    PrintFigure("coalesced frame", program, floor);
    PrintLoad("coalesced frame");
    std::printf("%-16s %4dx%-4d  %d contacts, %d frames; palm %d px across; %d points a message\n",
                "touch", width, height, kContacts, frames, kPalmSide, kMerged);
    std::fflush(stdout);
    DestroyWindow(window);
    ReleaseCanvas(gApp.canvas);
    return 0;
}
