// The cost of Ctrl+C, the screen put on the clipboard as a 24-bit DIB,
// against its floor at the current screen size: a bare grab (the screen
// copied into a DIB section of the format handed over) and a block of the
// same size, filled from it, handed to the clipboard. Both run with no
// window to show or hide (the program's owner is a message-only window),
// so the figure is the grab and the hand-over alone; the key hides the
// toolbar besides, which costs what a hide and a show cost.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_load.h"
#include "bench/bench_stats.h"
#include "capture/clipboard.h"
#include "overlay/overlay.h"

namespace {

void GrabAndHandOver() {
    HDC screen = GetWindowDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    size_t bytes = ((size_t(width) * 3 + 3) & ~size_t(3)) * size_t(height);
    header.biSizeImage = DWORD(bytes);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + bytes);
    auto* packed = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(packed, &header, sizeof header);
    std::memcpy(packed + sizeof header, bits, bytes);
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    if (!SetClipboardData(CF_DIB, block)) {
        GlobalFree(block);
    }
    CloseClipboard();
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(section);
    ReleaseDC(nullptr, screen);
}

// Whether the clipboard holds a DIB of the screen's size, as a paste reads.
bool ClipboardHoldsScreen() {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    HANDLE data = GetClipboardData(CF_DIB);
    auto* header = data ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    bool held = header && header->biWidth == GetSystemMetrics(SM_CXSCREEN) &&
                header->biHeight == GetSystemMetrics(SM_CYSCREEN) && header->biBitCount == 24;
    if (header) {
        GlobalUnlock(data);
    }
    CloseClipboard();
    return held;
}

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    // As the overlay resolves it at its start.
    gApp.dwmFlush = ResolveDwmFlush();

    // The clipboard takes data only from a window; one that is never shown
    // adds no hide or show to the figure.
    static HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    // Each once, untimed, checking that both reach the clipboard.
    EmptyTheClipboard();
    CopyScreenToClipboard(owner);
    bool programHolds = ClipboardHoldsScreen();
    EmptyTheClipboard();
    GrabAndHandOver();
    bool floorHolds = ClipboardHoldsScreen();

    std::vector<double> program;
    std::vector<double> floor;
    TimeInTurn(
        runs, [] { CopyScreenToClipboard(owner); }, [] { GrabAndHandOver(); }, program, floor);
    PrintFigure("ctrl+c", program, floor);
    PrintLoad("ctrl+c");
    std::printf(
        "%-16s %4dx%-4d  the clipboard held the screen after the program: %s, after the "
        "floor: %s\n",
        "clipboard", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
        programHolds ? "yes" : "no", floorHolds ? "yes" : "no");
    std::fflush(stdout);
    return 0;
}
