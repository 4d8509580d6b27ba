#include "overlay/canvas.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/gdi.h"
#include "drawing/canvas_pixels.h"
#include "overlay/laser.h"
#include "res/resource.h"

Canvas CreateCanvas(int width, int height) {
    Canvas canvas = {};
    canvas.width = width;
    canvas.height = height;
    canvas.shownWidth = width;
    canvas.shownHeight = height;
    WindowDc screen(nullptr);
    canvas.dc = CreateCompatibleDC(screen);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is the screen's top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    canvas.bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &canvas.bits, nullptr, 0);
    canvas.previousBitmap = SelectObject(canvas.dc, canvas.bitmap);
    return canvas;
}

void ReleaseCanvas(Canvas& canvas) {
    if (canvas.dc) {
        SelectObject(canvas.dc, canvas.previousBitmap);
        DeleteDC(canvas.dc);
    }
    if (canvas.bitmap) {
        DeleteObject(canvas.bitmap);
    }
    canvas = {};
}

void ReplaceCanvas(Canvas& canvas, const Canvas& resized, uint32_t fill) {
    // GDI may still hold drawing for the old bitmap in its batch.
    GdiFlush();
    CopyOverlapAndFill(static_cast<const uint32_t*>(canvas.bits), canvas.width, canvas.height,
                       static_cast<uint32_t*>(resized.bits), resized.width, resized.height, fill);
    ReleaseCanvas(canvas);
    canvas = resized;
}

Gdiplus::GpGraphics* OpenCanvasGraphics(const Canvas& canvas) {
    Gdiplus::GpGraphics* graphics = nullptr;
    gdip::GdipCreateFromHDC(canvas.dc, &graphics);
    return graphics;
}

namespace {

void FillCanvas(const Canvas& canvas, uint32_t pixel) {
    auto* bits = static_cast<uint32_t*>(canvas.bits);
    if (bits) {
        std::fill_n(bits, size_t(canvas.width) * size_t(canvas.height), pixel);
    }
}

// The image's one pixel, premultiplied, when all its pixels are that one;
// nothing when they differ or cannot be read.
std::optional<uint32_t> UniformImagePixel(Gdiplus::GpImage* image) {
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    UINT width = 0;
    UINT height = 0;
    gdip::GdipGetImageType(image, &type);
    gdip::GdipGetImageWidth(image, &width);
    gdip::GdipGetImageHeight(image, &height);
    if (type != Gdiplus::ImageTypeBitmap) {
        return std::nullopt;
    }
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(image);
    Gdiplus::GpRect whole(0, 0, INT(width), INT(height));
    Gdiplus::BitmapData data = {};
    if (gdip::GdipBitmapLockBits(bitmap, &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                                 &data) != Gdiplus::Ok) {
        return std::nullopt;
    }
    std::optional<uint32_t> pixel;
    if (data.Stride > 0) {
        pixel = UniformPixel(static_cast<const uint32_t*>(data.Scan0), INT(data.Width),
                             INT(data.Height), data.Stride / INT(sizeof(uint32_t)));
    }
    gdip::GdipBitmapUnlockBits(bitmap, &data);
    return pixel;
}

}  // namespace

void FillWithBackdropColour(const Canvas& canvas) {
    FillCanvas(canvas, kBackdropPixel);
}

bool DrawBackdrop(const Canvas& canvas, Gdiplus::GpGraphics* graphics) {
    Gdiplus::GpImage* loaded = nullptr;
    if (graphics && LoadPngResource(IDR_BACKDROP, "PNG", &loaded)) {
        OwnedImage image(loaded);
        // A picture of one colour stretches to that colour everywhere; a
        // fill gives the same pixels without resampling the whole screen,
        // which is most of a start-up at large sizes.
        if (std::optional<uint32_t> pixel = UniformImagePixel(image)) {
            FillCanvas(canvas, *pixel);
            return *pixel == kBackdropPixel;
        }
        // Six pixels past the right and bottom edges push the resampled
        // border of the stretched image off the canvas.
        gdip::GdipDrawImageRectI(graphics, image, 0, 0, canvas.width + 6, canvas.height + 6);
        return false;
    }
    // Without the image the overlay would let every press through; the
    // same colour by hand keeps it taking the mouse.
    FillCanvas(canvas, kBackdropPixel);
    return true;
}

bool LoadPngResource(int number, const char* typeName, Gdiplus::GpImage** image) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), typeName);
    if (!found) {
        return false;
    }
    DWORD size = SizeofResource(module, found);
    HGLOBAL resource = LoadResource(module, found);
    if (!resource) {
        return false;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        if (block) {
            GlobalFree(block);
        }
        FreeResource(resource);
        return false;
    }
    std::memcpy(bytes, LockResource(resource), size);
    GlobalUnlock(block);

    // The stream owns the block from here and frees it with its last
    // reference, which the image keeps for as long as it lives.
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        FreeResource(resource);
        return false;
    }
    Gdiplus::GpImage* loaded = nullptr;
    gdip::GdipLoadImageFromStream(stream, &loaded);
    stream->Release();
    FreeResource(resource);
    if (!loaded) {
        return false;
    }
    *image = loaded;
    return true;
}

namespace {

FARPROC User32Function(const char* name) {
    HMODULE user32 = LoadLibraryA("User32.DLL");
    return user32 ? GetProcAddress(user32, name) : nullptr;
}

// The part of the canvas the screen shows, and never more than the screen:
// a screen that changed and is yet to be followed gets no overlay beyond
// its edges, and the window manager never more than the canvas holds, or
// the whole update would be refused.
SIZE PresentedSize() {
    return {std::min(GetSystemMetrics(SM_CXSCREEN), gApp.canvas.shownWidth),
            std::min(GetSystemMetrics(SM_CYSCREEN), gApp.canvas.shownHeight)};
}

}  // namespace

UpdateLayeredWindowFn ResolveUpdateLayeredWindow() {
    return reinterpret_cast<UpdateLayeredWindowFn>(
        reinterpret_cast<void*>(User32Function("UpdateLayeredWindow")));
}

UpdateLayeredWindowIndirectFn ResolveUpdateLayeredWindowIndirect() {
    return reinterpret_cast<UpdateLayeredWindowIndirectFn>(
        reinterpret_cast<void*>(User32Function("UpdateLayeredWindowIndirect")));
}

void PresentCanvas(HWND overlay) {
    SIZE size = PresentedSize();
    POINT origin = {0, 0};
    POINT source = {0, 0};
    HDC picture = PresentSourceFor({0, 0, size.cx, size.cy});
    WindowDc dc(overlay);
    gApp.updateLayeredWindow(overlay, dc, &origin, &size, picture, &source, 0, &gApp.overlayBlend,
                             ULW_ALPHA);
}

void PresentCanvasRect(HWND overlay, const CanvasRect& dirty) {
    if (!gApp.updateLayeredWindowIndirect) {
        PresentCanvas(overlay);
        return;
    }
    // The window keeps the size of its last whole present. While that is
    // the part of the canvas shown, the dirty part fits it; otherwise (the
    // screen changed, or the canvas could not follow it) the whole shown
    // part goes, at the screen's size. Reading the screen's size here
    // instead would cost a fifth of a small segment under Wine.
    SIZE size = {gApp.canvas.shownWidth, gApp.canvas.shownHeight};
    RECT window = {};
    GetWindowRect(overlay, &window);
    if (window.left != 0 || window.top != 0 || window.right != size.cx ||
        window.bottom != size.cy) {
        PresentCanvas(overlay);
        return;
    }
    RECT part = {std::max(dirty.left, 0), std::max(dirty.top, 0),
                 std::min<LONG>(dirty.right, size.cx), std::min<LONG>(dirty.bottom, size.cy)};
    if (part.right <= part.left || part.bottom <= part.top) {
        return;
    }
    POINT origin = {0, 0};
    POINT source = {0, 0};
    // No destination DC: it would only name a palette, which 32-bit pixels
    // do not use, and fetching the window's DC on every move would add
    // a tenth to a small segment's update.
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof info;
    info.pptDst = &origin;
    info.psize = &size;
    info.hdcSrc = PresentSourceFor(part);
    info.pptSrc = &source;
    info.pblend = &gApp.overlayBlend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = &part;
    // Whatever the reason for a refusal, the segment must show.
    if (!gApp.updateLayeredWindowIndirect(overlay, &info)) {
        PresentCanvas(overlay);
    }
}
