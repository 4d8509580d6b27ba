// Copying the screen into a JPEG file.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <span>

#include "base/gdi.h"
#include "drawing/beneath.h"

// What the primary screen shows at the moment the object is made, layered
// windows included and the cursor not, in a bitmap of the screen's own
// format that is selected into no device context.
class ScreenCopy {
public:
    ScreenCopy();
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // The screen's device context, for reading the bitmap out.
    HDC screen() const { return screen_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    WindowDc screen_;
    int width_;
    int height_;
    OwnedBitmap bitmap_;
};

// Hides the given window, if any, for a grab and shows it again after it,
// whatever path the grab takes; the page number too, and the laser's ink
// for good, as neither is ever part of a capture. Under desktop
// composition a hide, or a stroke segment just presented, reaches the
// screen with the next composed frame, so it waits for that frame: the
// grab copies what is shown, not what was.
class HiddenForGrab {
public:
    explicit HiddenForGrab(HWND window);
    ~HiddenForGrab();
    HiddenForGrab(const HiddenForGrab&) = delete;
    HiddenForGrab& operator=(const HiddenForGrab&) = delete;

private:
    HWND window_;
};

// Copies what the primary screen shows, layered windows included, scales it
// to width x height and writes it as a JPEG of the given quality.
void GrabScreenToJpeg(const WCHAR* path, int width, int height, ULONG quality);

// Index of the platform's encoder for mimeType, with its class id in
// *clsid; -1, and *clsid untouched, when there is none.
int FindEncoderClsid(const WCHAR* mimeType, CLSID* clsid);

// The one-parameter block that asks the encoder for the given quality. It
// points at *quality, which must outlive it.
Gdiplus::EncoderParameters QualityParameters(ULONG* quality);

// What the primary screen shows beneath its layered windows, the overlay
// and its ink among them, shrunk at once so that no copy of the screen
// outlives the call; `ours` are our other windows' rectangles in it. On
// Windows a grab without CAPTUREBLT leaves layered windows out. An empty
// picture where the screen could not be read.
BeneathPicture PictureBeneathLayered(std::span<const CanvasRect> ours);
