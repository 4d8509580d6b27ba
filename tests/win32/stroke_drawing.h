// A stroke as the move handler draws it, for the tests that need ink on
// the canvas and its step in the history and the journal.
#pragma once

#include <windows.h>

#include <vector>

#include "state/app_state.h"
#include "overlay/actions.h"
#include "overlay/paint.h"

// Opened at the first point, each segment to the next drawn on the canvas
// (nothing beyond `cut`, where given) and added to the action, closed at
// the last.
inline void DrawStroke(const std::vector<POINT>& points, const StrokePen& pen,
                       const RECT* cut = nullptr) {
    OpenStrokeAction(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        DrawStrokeSegment(gApp.canvas, points[i], points[i - 1], pen, cut);
        ExtendStrokeAction(points[i], pen);
    }
    CloseStrokeAction();
}
