// The three drawing tools and the eraser, and what each one fixes.
#pragma once

#include <array>
#include <cstdint>

#include "app/palette.h"
#include "app/scale.h"
#include "drawing/eraser.h"
#include "res/resource.h"

enum class ToolMode : int32_t { Pen = 1, Pencil = 2, Brush = 3, Eraser = 4 };

struct ToolInfo {
    ToolMode mode;
    int width;
    uint8_t alpha;
    int cursorId;
    int iconId;
};

// The eraser's width is its tip's; it draws no colour, and its cursor,
// which shows the tip's size at the screen's DPI, is made at run time.
constexpr std::array<ToolInfo, 4> kTools = {{
    {ToolMode::Pen, 1, 255, IDC_PEN_CURSOR, IDI_PEN},
    {ToolMode::Pencil, 5, 255, IDC_PENCIL_CURSOR, IDI_PENCIL},
    {ToolMode::Brush, 15, 120, IDC_BRUSH_CURSOR, IDI_BRUSH},
    {ToolMode::Eraser, kEraserTipWidth, 0, 0, IDI_ERASER},
}};

constexpr const ToolInfo& ToolFor(ToolMode mode) {
    return kTools[static_cast<int>(mode) - 1];
}

// The tool button walks the drawing tools only; the eraser is left by
// going back to the tool it replaced.
constexpr ToolMode NextTool(ToolMode mode) {
    int next = static_cast<int>(mode) + 1;
    return next > 3 ? ToolMode::Pen : static_cast<ToolMode>(next);
}

struct StrokePen {
    uint32_t argb;
    int width;
};

// The width follows the DPI, so a stroke has the same physical thickness
// on a scaled display.
constexpr StrokePen StrokePenFor(ToolMode mode, int colourIndex, int dpi) {
    const ToolInfo& tool = ToolFor(mode);
    return {ArgbColour(colourIndex, tool.alpha), Scaled(tool.width, dpi)};
}
