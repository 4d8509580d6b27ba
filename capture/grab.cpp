#include "capture/grab.h"

#include "state/app_state.h"
#include "capture/encoder_match.h"
#include "state/window_messages.h"

namespace {

constexpr DWORD kCopyWithLayeredWindows = SRCCOPY | CAPTUREBLT;  // 0x40CC0020
constexpr DWORD kCopyBeneathLayeredWindows = SRCCOPY;

struct PlatformEncoderList {
    void GetSize(unsigned& count, unsigned& bytes) {
        UINT n = 0;
        UINT size = 0;
        gdip::GdipGetImageEncodersSize(&n, &size);
        count = n;
        bytes = size;
    }
    void GetList(unsigned count, unsigned bytes, void* block) {
        gdip::GdipGetImageEncoders(count, bytes, static_cast<Gdiplus::ImageCodecInfo*>(block));
    }
};

}  // namespace

int FindEncoderClsid(const WCHAR* mimeType, CLSID* clsid) {
    PlatformEncoderList list;
    return FindEncoderIn<Gdiplus::ImageCodecInfo>(list, mimeType, clsid);
}

Gdiplus::EncoderParameters QualityParameters(ULONG* quality) {
    Gdiplus::EncoderParameters parameters = {};
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].Value = quality;
    return parameters;
}

ScreenCopy::ScreenCopy()
    : screen_(nullptr, true),
      width_(GetDeviceCaps(screen_, HORZRES)),
      height_(GetDeviceCaps(screen_, VERTRES)),
      bitmap_(CreateCompatibleBitmap(screen_, width_, height_)) {
    OwnedMemoryDc memory(CreateCompatibleDC(screen_));
    // Deselected again before anything reads the bitmap.
    SelectedObject selected(memory, bitmap_);
    BitBlt(memory, 0, 0, width_, height_, screen_, 0, 0, kCopyWithLayeredWindows);
}

// The page number is there for a moment only, and never in a picture: it
// stays hidden after the grab.
HiddenForGrab::HiddenForGrab(HWND window) : window_(window) {
    if (gApp.laser.shownOn) {
        SendMessageA(gApp.laser.shownOn, kLeaveLaserOut, 0, 0);
    }
    if (window_) {
        ShowWindow(window_, SW_HIDE);
    }
    if (gApp.pageNumber && IsWindowVisible(gApp.pageNumber)) {
        ShowWindow(gApp.pageNumber, SW_HIDE);
    }
    if (gApp.dwmFlush) {
        gApp.dwmFlush();
    }
}

HiddenForGrab::~HiddenForGrab() {
    if (window_) {
        ShowWindow(window_, SW_SHOW);
    }
}

void GrabScreenToJpeg(const WCHAR* path, int width, int height, ULONG quality) {
    ScreenCopy copy;

    Gdiplus::GpBitmap* target = nullptr;
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &target);
    OwnedImage targetImage(target);
    Gdiplus::GpBitmap* source = nullptr;
    gdip::GdipCreateBitmapFromHBITMAP(copy.bitmap(), nullptr, &source);
    OwnedImage sourceImage(source);
    OwnedGraphics graphics;
    if (target) {
        gdip::GdipGetImageGraphicsContext(target, graphics.out());
    }
    if (!graphics || !source) {
        return;
    }
    gdip::GdipScaleWorldTransform(graphics, static_cast<float>(width) / copy.width(),
                                  static_cast<float>(height) / copy.height(),
                                  Gdiplus::MatrixOrderPrepend);
    gdip::GdipDrawImageI(graphics, source, 0, 0);

    ULONG value = quality;
    Gdiplus::EncoderParameters parameters = QualityParameters(&value);
    CLSID jpeg;
    if (FindEncoderClsid(L"image/jpeg", &jpeg) >= 0) {
        gdip::GdipSaveImageToFile(target, path, &jpeg, &parameters);
    }
}

BeneathPicture PictureBeneathLayered(std::span<const CanvasRect> ours) {
    WindowDc screen(nullptr, true);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedBitmap pixels(CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!pixels || !bits) {
        return {};
    }
    {
        OwnedMemoryDc memory(CreateCompatibleDC(screen));
        SelectedObject selected(memory, pixels);
        if (!BitBlt(memory, 0, 0, width, height, screen, 0, 0, kCopyBeneathLayeredWindows)) {
            return {};
        }
    }
    GdiFlush();
    return ShrinkScreen(static_cast<const uint32_t*>(bits), width, height, width, ours);
}
