// The pen and the cursor each tool draws with on this screen.
#pragma once

#include "base/scale.h"
#include "drawing/palette.h"
#include "drawing/tools.h"
#include "res/resource.h"

// The width follows the DPI, so a stroke has the same physical thickness
// on a scaled display.
constexpr StrokePen StrokePenFor(ToolMode mode, int colourIndex, int dpi) {
    const ToolInfo& tool = ToolFor(mode);
    return {ArgbColour(colourIndex, tool.alpha), Scaled(tool.width, dpi)};
}

// Each drawing tool's cursor resource; the eraser's is made at run time for
// the screen's DPI.
constexpr int ToolCursorId(ToolMode mode) {
    constexpr int kCursors[] = {IDC_PEN_CURSOR, IDC_PENCIL_CURSOR, IDC_BRUSH_CURSOR, 0,
                                IDC_PEN_CURSOR};
    return kCursors[static_cast<int>(mode) - 1];
}
