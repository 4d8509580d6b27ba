// The three drawing tools and the eraser, and what each one fixes.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/eraser.h"

enum class ToolMode : int32_t { Pen = 1, Pencil = 2, Brush = 3, Eraser = 4, Laser = 5 };

// Widths are in pixels at 96 DPI; the screen's DPI scales them.
struct ToolInfo {
    ToolMode mode;
    int width;
    uint8_t alpha;
};

// The eraser's width is its tip's; it draws no colour. The laser's is its
// bright core's: its soft edge reaches beyond it.
constexpr std::array<ToolInfo, 5> kTools = {{
    {ToolMode::Pen, 1, 255},
    {ToolMode::Pencil, 5, 255},
    {ToolMode::Brush, 15, 120},
    {ToolMode::Eraser, kEraserTipWidth, 0},
    {ToolMode::Laser, 6, 255},
}};

constexpr const ToolInfo& ToolFor(ToolMode mode) {
    return kTools[static_cast<int>(mode) - 1];
}

// The tool button walks the drawing tools only; the eraser and the laser
// are left by going back to the tool they replaced.
constexpr ToolMode NextTool(ToolMode mode) {
    int next = static_cast<int>(mode) + 1;
    return next > 3 ? ToolMode::Pen : static_cast<ToolMode>(next);
}

// What one segment is drawn with: 0xAARRGGBB and a width in pixels.
struct StrokePen {
    uint32_t argb;
    int width;
};
