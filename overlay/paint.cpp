#include "overlay/paint.h"

#include "app/gdi.h"
#include "overlay/canvas.h"

namespace {

// Alpha 1, not 0: a cleared overlay must still take the mouse once shown.
constexpr Gdiplus::ARGB kClearColour = 0x01FF0000;

void Clip(Gdiplus::GpGraphics* graphics, const RECT* clip) {
    if (clip) {
        gdip::GdipSetClipRectI(graphics, clip->left, clip->top, clip->right - clip->left,
                               clip->bottom - clip->top, Gdiplus::CombineModeReplace);
    }
}

}  // namespace

void DrawStrokeSegment(const Canvas& canvas, POINT from, POINT to, const StrokePen& pen,
                       const RECT* clip) {
    OwnedGraphics graphics(OpenCanvasGraphics(canvas));
    if (!graphics) {
        return;
    }
    Clip(graphics, clip);
    gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    OwnedPen gdiplusPen;
    gdip::GdipCreatePen1(pen.argb, static_cast<Gdiplus::REAL>(pen.width), Gdiplus::UnitWorld,
                         gdiplusPen.out());
    if (gdiplusPen) {
        gdip::GdipDrawLineI(graphics, gdiplusPen, from.x, from.y, to.x, to.y);
    }
}

void ClearCanvas(const Canvas& canvas, const RECT* clip) {
    OwnedGraphics graphics(OpenCanvasGraphics(canvas));
    if (graphics) {
        Clip(graphics, clip);
        gdip::GdipGraphicsClear(graphics, kClearColour);
    }
}
