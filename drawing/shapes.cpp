#include "drawing/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ShapeBox ShapeBoxOf(CanvasPoint from, CanvasPoint to) {
    return {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
            std::abs(to.y - from.y)};
}

int ArrowHeadLength(int penWidth) {
    return std::max(kArrowHeadMinLength, kArrowHeadPenWidths * std::max(penWidth, 0));
}

std::optional<ArrowHead> ArrowHeadFor(CanvasPoint from, CanvasPoint tip, int penWidth) {
    if (ShapeIsEmpty(from, tip)) {
        return std::nullopt;
    }
    // Back along the shaft from the tip, turned either way.
    double dx = double(from.x) - double(tip.x);
    double dy = double(from.y) - double(tip.y);
    double scale = ArrowHeadLength(penWidth) / std::hypot(dx, dy);
    double angle = kArrowHeadDegrees * std::numbers::pi / 180.0;
    double c = std::cos(angle);
    double s = std::sin(angle);
    auto side = [&](double sign) {
        double x = (dx * c - sign * dy * s) * scale;
        double y = (sign * dx * s + dy * c) * scale;
        return CanvasPoint{int(std::lround(tip.x + x)), int(std::lround(tip.y + y))};
    };
    return ArrowHead{side(1.0), side(-1.0)};
}

CanvasRect ShapeDirtyRect(ShapeKind kind, CanvasPoint from, CanvasPoint to, int penWidth,
                          int canvasWidth, int canvasHeight) {
    if (ShapeIsEmpty(from, to)) {
        return {};
    }
    // The box of every point first, and only then the cut at the canvas's
    // edges: a head whose ends both lie off the canvas still reaches onto it.
    CanvasPoint low = {std::min(from.x, to.x), std::min(from.y, to.y)};
    CanvasPoint high = {std::max(from.x, to.x), std::max(from.y, to.y)};
    if (kind == ShapeKind::Arrow) {
        ArrowHead head = *ArrowHeadFor(from, to, penWidth);
        for (CanvasPoint end : {head.left, head.right}) {
            low = {std::min(low.x, end.x), std::min(low.y, end.y)};
            high = {std::max(high.x, end.x), std::max(high.y, end.y)};
        }
    }
    return SegmentDirtyRect(low, high, 2 * std::max(penWidth, 0), canvasWidth, canvasHeight);
}
