// The floors of the program's start-up, making the platform's calls directly
// so that a slow step of the program cannot hide in them. Both load the
// same libraries, start common controls and GDI+, make one layered window
// covering the screen, fill its canvas with the backdrop's one premultiplied
// pixel and present it.
//   startup_floor.exe           the fill floor: that and nothing else
//   startup_floor.exe design    the design floor: also a captioned dialog
//                               from a template with the toolbar's style,
//                               font and buttons, shown before the canvas
// "--marks FILE START" writes the time of each step (bench/startup_marks.h).
// startup_bench starts it beside the program and ends it as it ends the
// program.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gdiplus.h>
#include <imm.h>
#include <mmsystem.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>

#include "bench/startup_marks.h"

namespace {

// The floor's dialog in bench.rc.
constexpr int kFloorDialog = 300;

// Never called: referenced so that the loader maps the program's libraries.
[[gnu::used]] const void* const kSameLibraries[] = {
    reinterpret_cast<const void*>(&PlaySoundA), reinterpret_cast<const void*>(&ShellExecuteA),
    reinterpret_cast<const void*>(&CreateStreamOnHGlobal),
    reinterpret_cast<const void*>(&GetOpenFileNameW)};

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                            BLENDFUNCTION*, DWORD);

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The dialog's default processing for everything: its buttons stay blank.
INT_PTR CALLBACK FloorDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

bool HasArgument(const char* wanted) {
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], wanted) == 0) {
            return true;
        }
    }
    return false;
}

void EmptyQueue() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    StartupMarks marks(__argc, __argv);
    marks.Mark("entry");
    bool design = HasArgument("design");
    InitCommonControls();
    marks.Mark("comctl");
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input = {};
    input.GdiplusVersion = 1;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    marks.Mark("gdiplus");

    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "ZintoraStartupFloor";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_LAYERED, windowClass.lpszClassName, "", WS_POPUP,
                        0, 0, width, height, nullptr, nullptr, instance, nullptr);
    auto update = reinterpret_cast<UpdateLayeredWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("User32.DLL"), "UpdateLayeredWindow")));
    ImmAssociateContextEx(window, nullptr, 0);
    marks.Mark("window");

    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    ReleaseDC(nullptr, screen);
    // Premultiplied red at alpha 3, the backdrop's colour.
    auto* pixel = static_cast<DWORD*>(bits);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        pixel[i] = 0x03030000;
    }
    marks.Mark("canvas");

    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT origin = {0, 0};
    POINT source = {0, 0};
    SIZE size = {width, height};
    HDC windowDc = GetDC(window);
    update(window, windowDc, &origin, &size, canvas, &source, 0, &blend, ULW_ALPHA);
    ReleaseDC(window, windowDc);
    marks.Mark("present");

    if (design) {
        HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(kFloorDialog), window,
                                         FloorDialogProc, 0);
        // The program's windows take no text, so no input method.
        ImmAssociateContextEx(dialog, nullptr, IACE_CHILDREN);
        ShowWindow(dialog, SW_SHOW);
        marks.Mark("dialog");
        EmptyQueue();
        marks.Mark("painted");
    }
    ShowWindow(window, SW_SHOW);
    marks.Mark("shown");
    if (marks.Wanted()) {
        marks.Write();
    } else {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            DispatchMessageA(&message);
        }
    }
    SelectObject(canvas, previous);
    DeleteDC(canvas);
    DeleteObject(bitmap);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
