#include "overlay/paint.h"

#include <optional>

#include "base/gdi.h"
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

// Strokes and shapes are drawn alike: anti-aliased, in the tool's width and
// colour, nothing outside the clip. False when either object is missing.
bool PrepareToDraw(Gdiplus::GpGraphics* graphics, const RECT* clip, const StrokePen& pen,
                   OwnedPen& gdiplusPen) {
    if (!graphics) {
        return false;
    }
    Clip(graphics, clip);
    gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    gdip::GdipCreatePen1(pen.argb, static_cast<Gdiplus::REAL>(pen.width), Gdiplus::UnitWorld,
                         gdiplusPen.out());
    return static_cast<bool>(gdiplusPen);
}

// The shaft and the head's two sides as two figures of one path, so that
// one call draws them and the tip is covered once.
void DrawArrow(Gdiplus::GpGraphics* graphics, Gdiplus::GpPen* pen, POINT from, POINT tip,
               int penWidth) {
    std::optional<ArrowHead> head = ArrowHeadFor({from.x, from.y}, {tip.x, tip.y}, penWidth);
    if (!head) {
        return;
    }
    OwnedPath path;
    gdip::GdipCreatePath(Gdiplus::FillModeWinding, path.out());
    if (!path) {
        return;
    }
    gdip::GdipAddPathLineI(path, from.x, from.y, tip.x, tip.y);
    gdip::GdipStartPathFigure(path);
    const Gdiplus::Point sides[] = {
        {head->left.x, head->left.y}, {tip.x, tip.y}, {head->right.x, head->right.y}};
    gdip::GdipAddPathLine2I(path, sides, 3);
    gdip::GdipDrawPath(graphics, pen, path);
}

}  // namespace

void DrawStrokeSegment(const Canvas& canvas, POINT from, POINT to, const StrokePen& pen,
                       const RECT* clip) {
    OwnedGraphics graphics(OpenCanvasGraphics(canvas));
    OwnedPen gdiplusPen;
    if (PrepareToDraw(graphics, clip, pen, gdiplusPen)) {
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

void DrawShape(const Canvas& canvas, ShapeKind kind, POINT from, POINT to, const StrokePen& pen,
               const RECT* clip) {
    if (ShapeIsEmpty({from.x, from.y}, {to.x, to.y})) {
        return;
    }
    OwnedGraphics graphics(OpenCanvasGraphics(canvas));
    OwnedPen gdiplusPen;
    if (!PrepareToDraw(graphics, clip, pen, gdiplusPen)) {
        return;
    }
    ShapeBox box = ShapeBoxOf({from.x, from.y}, {to.x, to.y});
    // A box with no width or no height has its sides on one line, and so has
    // the ellipse in it: the rasterisers disagree on drawing such a figure at
    // all, while the line is what the user sees.
    if (box.width == 0 || box.height == 0) {
        kind = kind == ShapeKind::Arrow ? kind : ShapeKind::Line;
    }
    switch (kind) {
        case ShapeKind::Line:
            gdip::GdipDrawLineI(graphics, gdiplusPen, from.x, from.y, to.x, to.y);
            break;
        case ShapeKind::Rectangle:
            gdip::GdipDrawRectangleI(graphics, gdiplusPen, box.left, box.top, box.width,
                                     box.height);
            break;
        case ShapeKind::Ellipse:
            // The curve is drawn as many short pieces; on a small ellipse
            // they meet at sharp angles, where mitred joins would spike
            // far out of its box.
            gdip::GdipSetPenLineJoin(gdiplusPen, Gdiplus::LineJoinRound);
            gdip::GdipDrawEllipseI(graphics, gdiplusPen, box.left, box.top, box.width, box.height);
            break;
        case ShapeKind::Arrow:
            DrawArrow(graphics, gdiplusPen, from, to, pen.width);
            break;
    }
}
