#include "drawing/dirty_rect.h"

#include <algorithm>

CanvasRect SegmentDirtyRect(CanvasPoint from, CanvasPoint to, int penWidth, int canvasWidth,
                            int canvasHeight) {
    // 64-bit: points come from the cursor and may lie anywhere.
    long long margin = (std::max(penWidth, 0) + 1LL) / 2 + kAntiAliasFringe;
    long long left = std::min(from.x, to.x) - margin;
    long long top = std::min(from.y, to.y) - margin;
    long long right = std::max(from.x, to.x) + margin + 1;
    long long bottom = std::max(from.y, to.y) + margin + 1;
    auto clip = [](long long value, int limit) {
        return static_cast<int>(std::clamp<long long>(value, 0, std::max(limit, 0)));
    };
    return {clip(left, canvasWidth), clip(top, canvasHeight), clip(right, canvasWidth),
            clip(bottom, canvasHeight)};
}

CanvasRect UnionRect(const CanvasRect& a, const CanvasRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
