// The overlay's off-screen picture and the ways into it.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "state/app_state.h"
#include "drawing/background.h"
#include "drawing/dirty_rect.h"

// Each canvas pixel blended with its own alpha, no overall transparency.
constexpr BLENDFUNCTION kOverlayBlend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// A memory DC compatible with the screen holding a 32-bit top-down DIB
// section of the given size, all bytes zero. The caller owns it and hands
// it back to ReleaseCanvas.
Canvas CreateCanvas(int width, int height);
void ReleaseCanvas(Canvas& canvas);

// Hands the drawing over to `resized`, a canvas just made at another size:
// it stays at its place, cut where the new size is smaller, and `fill`, the
// background under the ink, fills what is new. The old canvas is released
// and `canvas` becomes the new one.
void ReplaceCanvas(Canvas& canvas, const Canvas& resized, uint32_t fill);

// A GDI+ graphics object that draws into the canvas and keeps its
// premultiplied alpha. The caller deletes it.
Gdiplus::GpGraphics* OpenCanvasGraphics(const Canvas& canvas);

// Fills the canvas with the nearly invisible backdrop. Every pixel must end
// with an alpha above zero: the window manager lets the mouse through a
// per-pixel-alpha window wherever the alpha is zero. True when the canvas
// then holds kBackdropPixel everywhere, as the program's own picture gives.
bool DrawBackdrop(const Canvas& canvas, Gdiplus::GpGraphics* graphics);

// Fills the canvas with kBackdropPixel, the colour the backdrop's picture
// holds, without decoding it.
void FillWithBackdropColour(const Canvas& canvas);

// Loads a resource of the program's own module into a GDI+ image. On true
// the caller owns *image and disposes of it; on false *image is untouched.
bool LoadPngResource(int number, const char* typeName, Gdiplus::GpImage** image);

// Premultiplied red at alpha 3: the backdrop's colour, in the canvas's
// byte order (blue, green, red, alpha).
constexpr DWORD kBackdropPixel = kStartTintPixel;

// UpdateLayeredWindow and UpdateLayeredWindowIndirect looked up at run
// time, each null where the platform lacks it.
UpdateLayeredWindowFn ResolveUpdateLayeredWindow();
UpdateLayeredWindowIndirectFn ResolveUpdateLayeredWindowIndirect();

// Hands the part of the canvas the screen shows, all of it unless the
// screen is smaller than it has been, to the window manager and puts the
// overlay at the screen origin with the screen's size.
void PresentCanvas(HWND overlay);

// The same, but the window manager takes only the given part of the canvas
// anew, cut to what shows; the rest of the overlay keeps what it showed. An
// empty part presents nothing. Without the indirect update the whole shown
// part goes.
void PresentCanvasRect(HWND overlay, const CanvasRect& dirty);
