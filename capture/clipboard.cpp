#include "capture/clipboard.h"

#include <cstring>

#include "capture/grab.h"

namespace {

// 24 bits a pixel: every program that pastes reads it, and none takes a
// fourth byte for a transparency the screen does not have.
constexpr WORD kBitsPerPixel = 24;

// The copy as a packed device-independent bitmap (a header, then the bottom
// row first, each row padded to four bytes) in a movable global block, as
// the clipboard takes it; null where the block cannot be had or filled.
HGLOBAL PackedDib(const ScreenCopy& copy) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = copy.width();
    header.biHeight = copy.height();
    header.biPlanes = 1;
    header.biBitCount = kBitsPerPixel;
    header.biCompression = BI_RGB;
    size_t stride = (size_t(copy.width()) * kBitsPerPixel / 8 + 3) & ~size_t(3);
    size_t bytes = stride * size_t(copy.height());
    header.biSizeImage = DWORD(bytes);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + bytes);
    auto* packed = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!packed) {
        if (block) {
            GlobalFree(block);
        }
        return nullptr;
    }
    std::memcpy(packed, &header, sizeof header);
    int rows =
        GetDIBits(copy.screen(), copy.bitmap(), 0, UINT(copy.height()), packed + sizeof header,
                  reinterpret_cast<BITMAPINFO*>(packed), DIB_RGB_COLORS);
    GlobalUnlock(block);
    if (rows != copy.height()) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// How long another program may hold the clipboard before a copy gives up,
// and how long to wait between asking; the user waits through it.
constexpr DWORD kOpenPatienceMs = 100;
constexpr DWORD kOpenRetryMs = 5;

bool OpenClipboardWithin(HWND owner, DWORD patienceMs) {
    DWORD start = GetTickCount();
    while (!OpenClipboard(owner)) {
        if (GetTickCount() - start >= patienceMs) {
            return false;
        }
        Sleep(kOpenRetryMs);
    }
    return true;
}

}  // namespace

bool PutDibOnClipboard(HWND owner, HGLOBAL dib) {
    if (!dib) {
        return false;
    }
    // With no owner, emptying the clipboard leaves it owned by none and
    // SetClipboardData refuses the data: the user's content would go for
    // nothing.
    if (!owner || !OpenClipboardWithin(owner, kOpenPatienceMs)) {
        GlobalFree(dib);
        return false;
    }
    bool taken = EmptyClipboard() && SetClipboardData(CF_DIB, dib);
    CloseClipboard();
    // The clipboard takes the block only when it accepts the data; until
    // then it is ours to free.
    if (!taken) {
        GlobalFree(dib);
    }
    return taken;
}

bool CopyScreenToClipboard(HWND windowToHide) {
    // The picture is made whole before the clipboard is opened, so it is
    // open only for the moment of the hand-over.
    HGLOBAL dib = nullptr;
    {
        HiddenForGrab hidden(windowToHide);
        ScreenCopy copy;
        if (copy.bitmap()) {
            dib = PackedDib(copy);
        }
    }
    if (PutDibOnClipboard(windowToHide, dib)) {
        return true;
    }
    // Failures are otherwise silent, but a paste of the older picture would
    // mislead the user with no sign.
    MessageBeep(MB_ICONWARNING);
    return false;
}
