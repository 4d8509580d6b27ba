// The overlay as the stroke, shape and undo benchmarks use it: a layered
// tool window of the screen's size showing the program's canvas with its
// backdrop, presented through the program's own lookups; and the bare
// platform update their figures are set beside.
#pragma once

#include <windows.h>

#include "state/app_state.h"
#include "base/gdi.h"
#include "bench/bench_stats.h"
#include "overlay/canvas.h"

inline HWND OpenBenchOverlay(const char* className) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, className, "", WS_POPUP, 0, 0,
                                  width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    gApp.overlayBlend = kOverlayBlend;
    gApp.canvas = CreateCanvas(width, height);
    {
        OwnedGraphics graphics(OpenCanvasGraphics(gApp.canvas));
        DrawBackdrop(gApp.canvas, graphics);
    }
    gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
    gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
    PresentCanvas(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpMessages();
    return window;
}

// The floor of a present: the platform's update of the canvas's `dirty`
// part (all of it when null) alone, timed. A destination DC only names a
// palette.
inline double TimedIndirectPresent(HWND window, HDC windowDc, const RECT* dirty) {
    POINT origin = {0, 0};
    POINT source = {0, 0};
    SIZE size = {gApp.canvas.width, gApp.canvas.height};
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof info;
    info.hdcDst = windowDc;
    info.pptDst = &origin;
    info.psize = &size;
    info.hdcSrc = gApp.canvas.dc;
    info.pptSrc = &source;
    info.pblend = &gApp.overlayBlend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = dirty;
    double start = NowMs();
    gApp.updateLayeredWindowIndirect(window, &info);
    return NowMs() - start;
}

// The floor's drawing of a segment or a rubber-band line: one anti-aliased
// GDI+ line on the canvas in the pen's colour and width, made with the
// platform's calls directly, as a minimal program would draw it.
inline void FloorDrawLine(POINT from, POINT to, Gdiplus::ARGB argb, int width) {
    Gdiplus::GpGraphics* graphics = nullptr;
    gdip::GdipCreateFromHDC(gApp.canvas.dc, &graphics);
    gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(argb, Gdiplus::REAL(width), Gdiplus::UnitWorld, &pen);
    gdip::GdipDrawLineI(graphics, pen, from.x, from.y, to.x, to.y);
    gdip::GdipDeletePen(pen);
    gdip::GdipDeleteGraphics(graphics);
}
