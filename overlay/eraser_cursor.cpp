#include "overlay/eraser_cursor.h"

#include <cstdint>

#include "state/app_state.h"
#include "base/gdi.h"
#include "drawing/eraser.h"

namespace {

constexpr uint32_t kDarkPixel = 0xFF000000;
constexpr uint32_t kLightPixel = 0xFFFFFFFF;

// A top-down DIB section of `bits` bits a pixel, all bytes zero.
HBITMAP CreateZeroedBitmap(int size, WORD bits, void** pixels) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = size;
    info.header.biHeight = -size;
    info.header.biPlanes = 1;
    info.header.biBitCount = bits;
    info.header.biCompression = BI_RGB;
    info.colours[1] = {255, 255, 255, 0};
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels,
                            nullptr, 0);
}

// The colour image carries alpha, which decides where the cursor shows. The
// mask says the same for whatever draws the cursor from its masks alone
// (older remote-desktop and remote-support clients, DrawIconEx with
// DI_MASK): 1, the screen left as it is, where the colour is clear, and 0
// on the ring, so none of them paints a black square about it.
HCURSOR MakeEraserCursor(int dpi) {
    int tip = Scaled(ToolFor(ToolMode::Eraser).width, dpi);
    int band = Scaled(1, dpi);
    int size = EraserCursorSize(tip);
    void* bits = nullptr;
    void* maskBits = nullptr;
    OwnedBitmap colour(CreateZeroedBitmap(size, 32, &bits));
    OwnedBitmap mask(CreateZeroedBitmap(size, 1, &maskBits));
    if (!colour || !mask || !bits || !maskBits) {
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    auto* maskRows = static_cast<uint8_t*>(maskBits);
    // Monochrome rows are padded to whole 32-bit words.
    int maskStride = (size + 31) / 32 * 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            CursorShade shade = EraserCursorShade(tip, band, x, y);
            pixels[y * size + x] = shade == CursorShade::Dark    ? kDarkPixel
                                   : shade == CursorShade::Light ? kLightPixel
                                                                 : 0;
            if (shade == CursorShade::Clear) {
                maskRows[y * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    ICONINFO info = {};
    info.fIcon = FALSE;
    info.xHotspot = DWORD(size / 2);
    info.yHotspot = DWORD(size / 2);
    info.hbmMask = mask;
    info.hbmColor = colour;
    // The cursor holds copies of both bitmaps.
    return CreateIconIndirect(&info);
}

}  // namespace

HCURSOR EraserCursor() {
    if (gApp.eraserCursor && gApp.eraserCursorDpi == gApp.dpi) {
        return gApp.eraserCursor;
    }
    HCURSOR made = MakeEraserCursor(gApp.dpi);
    if (!made) {
        return gApp.eraserCursor;
    }
    HCURSOR old = gApp.eraserCursor;
    gApp.eraserCursor = made;
    gApp.eraserCursorDpi = gApp.dpi;
    if (old) {
        SetCursor(made);
        DestroyCursor(old);
    }
    return made;
}

void DestroyEraserCursor() {
    if (gApp.eraserCursor) {
        DestroyCursor(gApp.eraserCursor);
        gApp.eraserCursor = nullptr;
    }
}
