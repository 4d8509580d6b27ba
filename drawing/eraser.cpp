#include "drawing/eraser.h"

#include <algorithm>
#include <cstddef>

namespace {

CanvasPoint WithinReach(CanvasPoint point) {
    return {std::clamp(point.x, -kEraserReach, kEraserReach),
            std::clamp(point.y, -kEraserReach, kEraserReach)};
}

// Doubled, the radius is the tip's width.
constexpr int kLargestTip = 1 << 13;

}  // namespace

// In doubled coordinates every point and pixel centre is whole: the ends
// are 2p, the centre 2x + 1 and the radius the tip's width.
bool InsideEraserTip(CanvasPoint from, CanvasPoint to, int tipWidth, int x, int y) {
    from = WithinReach(from);
    to = WithinReach(to);
    long long ax = 2LL * from.x;
    long long ay = 2LL * from.y;
    long long abx = 2LL * to.x - ax;
    long long aby = 2LL * to.y - ay;
    long long apx = 2LL * x + 1 - ax;
    long long apy = 2LL * y + 1 - ay;
    long long radius = std::clamp(tipWidth, 0, kLargestTip);
    long long radius2 = radius * radius;
    long long along = apx * abx + apy * aby;
    long long length2 = abx * abx + aby * aby;
    if (along <= 0) {
        return apx * apx + apy * apy <= radius2;
    }
    if (along >= length2) {
        long long bpx = apx - abx;
        long long bpy = apy - aby;
        return bpx * bpx + bpy * bpy <= radius2;
    }
    // Beside the segment: the distance is |cross| / |ab|. With the radius
    // below 2^13 and |ab|^2 below 2^35, radius^2 |ab|^2 stays below 2^61:
    // a cross of 2^31 or more lies outside, and below it its square fits.
    long long cross = abx * apy - aby * apx;
    if (cross >= (1LL << 31) || cross <= -(1LL << 31)) {
        return false;
    }
    return cross * cross <= radius2 * length2;
}

CanvasRect EraserDirtyRect(CanvasPoint from, CanvasPoint to, int tipWidth, int canvasWidth,
                           int canvasHeight) {
    from = WithinReach(from);
    to = WithinReach(to);
    // A pixel whose centre lies within the radius of a point lies within
    // the radius, rounded up, of it on either side.
    long long margin = (std::max(tipWidth, 0) + 1LL) / 2;
    auto clip = [](long long value, int limit) {
        return static_cast<int>(std::clamp<long long>(value, 0, std::max(limit, 0)));
    };
    return {clip(std::min(from.x, to.x) - margin, canvasWidth),
            clip(std::min(from.y, to.y) - margin, canvasHeight),
            clip(std::max(from.x, to.x) + margin, canvasWidth),
            clip(std::max(from.y, to.y) + margin, canvasHeight)};
}

CanvasRect EraseSegment(uint32_t* pixels, int width, int height, CanvasPoint from, CanvasPoint to,
                        int tipWidth, uint32_t background, int clipWidth, int clipHeight) {
    CanvasRect area = EraserDirtyRect(from, to, tipWidth, std::min(width, clipWidth),
                                      std::min(height, clipHeight));
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = area.left; x < area.right; ++x) {
            if (InsideEraserTip(from, to, tipWidth, x, y)) {
                row[x] = background;
            }
        }
    }
    return area.Empty() ? CanvasRect{} : area;
}

CursorShade EraserCursorShade(int tipWidth, int band, int x, int y) {
    int centre = EraserCursorSize(tipWidth) / 2;
    CanvasPoint hotSpot = {centre, centre};
    auto within = [&](int width) { return InsideEraserTip(hotSpot, hotSpot, width, x, y); };
    if (!within(tipWidth)) {
        return CursorShade::Clear;
    }
    if (!within(tipWidth - 2 * band)) {
        return CursorShade::Dark;
    }
    return within(tipWidth - 4 * band) ? CursorShade::Clear : CursorShade::Light;
}
