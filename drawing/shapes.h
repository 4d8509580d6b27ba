// Straight lines, rectangles, ellipses and arrows: which one the keys held at
// a press choose, and where each one lies on the canvas.
#pragma once

#include <cstdint>
#include <optional>

#include "drawing/dirty_rect.h"

enum class ShapeKind : uint8_t { Line, Rectangle, Ellipse, Arrow };

// The keys presenters know from other screen-drawing tools: Shift a line,
// Ctrl a rectangle, Ctrl+Shift an arrow, Tab an ellipse. Tab is a key of its
// own that nobody holds by chance, so it wins over the modifiers held with
// it. No key held: a freehand stroke.
constexpr std::optional<ShapeKind> ShapeForKeys(bool shift, bool ctrl, bool tab) {
    if (tab) {
        return ShapeKind::Ellipse;
    }
    if (ctrl) {
        return shift ? ShapeKind::Arrow : ShapeKind::Rectangle;
    }
    if (shift) {
        return ShapeKind::Line;
    }
    return std::nullopt;
}

// The box whose opposite corners are the two points: the rectangle's outline
// runs through both, and the ellipse touches its four sides.
struct ShapeBox {
    int left;
    int top;
    int width;
    int height;

    constexpr bool operator==(const ShapeBox&) const = default;
};

ShapeBox ShapeBoxOf(CanvasPoint from, CanvasPoint to);

// The free ends of the arrow head's two sides, which meet at the tip.
struct ArrowHead {
    CanvasPoint left;
    CanvasPoint right;
};

// Each side makes this angle with the shaft and is at least this long, or
// this many pen widths if that is more: a thin arrow's head stays visible
// and a broad one's stays wider than its shaft.
constexpr double kArrowHeadDegrees = 30.0;
constexpr int kArrowHeadMinLength = 10;
constexpr int kArrowHeadPenWidths = 4;

int ArrowHeadLength(int penWidth);

// The head at `tip` of a shaft coming from `from`; none when the shaft has
// no direction because both points are one.
std::optional<ArrowHead> ArrowHeadFor(CanvasPoint from, CanvasPoint tip, int penWidth);

// A figure whose two points are one is no figure: it draws nothing.
constexpr bool ShapeIsEmpty(CanvasPoint from, CanvasPoint to) {
    return from.x == to.x && from.y == to.y;
}

// The part of the canvas the figure can touch, clipped to a canvas of the
// given size: every point of its outline grown by the whole pen width plus
// the anti-aliasing fringe. Half the width would do for the sides; the
// arrow's tip, where two sides meet at 60 degrees, reaches a whole width
// past its point. Empty for an empty figure.
CanvasRect ShapeDirtyRect(ShapeKind kind, CanvasPoint from, CanvasPoint to, int penWidth,
                          int canvasWidth, int canvasHeight);
