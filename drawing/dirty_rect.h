// Which part of the canvas a stroke segment can have changed, so that only
// that part is handed to the window manager.
#pragma once

struct CanvasPoint {
    int x;
    int y;
};

// Left and top inclusive, right and bottom exclusive; empty when
// right <= left or bottom <= top.
struct CanvasRect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const CanvasRect&) const = default;
};

// Pixels that anti-aliasing may tint beyond the pen's geometric edge. One
// would do for a smoothed edge; two also covers the half-pixel offset of
// pixel centres and a rasteriser that rounds outward.
constexpr int kAntiAliasFringe = 2;

// The segment's two end points grown on every side by half the pen width
// (rounded up) plus the fringe, clipped to a canvas of the given size.
// Flat caps end at the end points, so the growth along the line is generous.
CanvasRect SegmentDirtyRect(CanvasPoint from, CanvasPoint to, int penWidth, int canvasWidth,
                            int canvasHeight);

// The smallest rectangle holding both; an empty one adds nothing.
CanvasRect UnionRect(const CanvasRect& a, const CanvasRect& b);
