// The floor of the program's start-up: the same libraries, then one layered
// window covering the screen, its canvas filled with the backdrop's one
// premultiplied pixel and presented, shown, and nothing else. It makes the platform calls directly,
// so a slow step of the program cannot hide in it. startup_bench starts it beside the program and
// ends it with IDCANCEL, as it ends the program.
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <mmsystem.h>
#include <shlobj.h>

namespace {

// Never called: referenced so that the loader maps the program's libraries.
[[gnu::used]] const void* const kSameLibraries[] = {
    reinterpret_cast<const void*>(&PlaySoundA), reinterpret_cast<const void*>(&ShellExecuteA),
    reinterpret_cast<const void*>(&CreateStreamOnHGlobal)};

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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    InitCommonControls();
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input = {};
    input.GdiplusVersion = 1;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);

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

    auto update = reinterpret_cast<UpdateLayeredWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("User32.DLL"), "UpdateLayeredWindow")));
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT origin = {0, 0};
    POINT source = {0, 0};
    SIZE size = {width, height};
    HDC windowDc = GetDC(window);
    update(window, windowDc, &origin, &size, canvas, &source, 0, &blend, ULW_ALPHA);
    ReleaseDC(window, windowDc);
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    SelectObject(canvas, previous);
    DeleteDC(canvas);
    DeleteObject(bitmap);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
