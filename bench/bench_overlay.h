// The overlay as the stroke and undo benchmarks use it: a layered tool
// window of the screen's size showing the program's canvas with its
// backdrop, presented through the program's own lookups.
#pragma once

#include <windows.h>

#include "app/app_state.h"
#include "app/gdi.h"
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
