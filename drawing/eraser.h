// The eraser's pixel rule: a round tip dragged along a segment returns the
// pixels it passes over to the background, exactly, with no blending, so a
// replay gives the same bytes and an undo gives the ink back byte for byte.
#pragma once

#include <cstdint>

#include "drawing/dirty_rect.h"

// The tip's diameter at 96 DPI; it follows the DPI as the pens do.
constexpr int kEraserTipWidth = 32;

// Points farther out than this are read at this bound; no screen reaches
// it, and within it the arithmetic of the rule stays exact in 64 bits.
constexpr int kEraserReach = 1 << 15;

// Whether the centre of pixel (x, y), at (x + 0.5, y + 0.5), lies within
// half of `tipWidth` of the segment from `from` to `to` (a capsule; a disc
// when both are one point). Points name pixel corners, as the cursor's hot
// spot does, so a tap of a 32-pixel tip takes a disc 32 pixels across.
bool InsideEraserTip(CanvasPoint from, CanvasPoint to, int tipWidth, int x, int y);

// The part of the canvas a segment of the tip can change, clipped to a
// canvas of the given size.
CanvasRect EraserDirtyRect(CanvasPoint from, CanvasPoint to, int tipWidth, int canvasWidth,
                           int canvasHeight);

// Sets every pixel inside the tip's path and inside the clip (the top-left
// clipWidth x clipHeight part) to `background`, in a picture `width` x
// `height` pixels, rows packed top-down. Gives the part that may have
// changed.
CanvasRect EraseSegment(uint32_t* pixels, int width, int height, CanvasPoint from, CanvasPoint to,
                        int tipWidth, uint32_t background, int clipWidth, int clipHeight);

// The eraser's cursor: a square of this size with its hot spot at
// (size / 2, size / 2), so a circle of the tip's diameter about the hot
// spot covers the very pixels a tap there erases.
constexpr int EraserCursorSize(int tipWidth) {
    return 2 * ((tipWidth + 1) / 2);
}

enum class CursorShade : uint8_t { Clear, Dark, Light };

// Pixel (x, y) of the cursor: a dark ring `band` pixels wide along the rim
// of the tip's circle, a light one as wide inside it, so the rim shows over
// dark and light alike; clear elsewhere.
CursorShade EraserCursorShade(int tipWidth, int band, int x, int y);
