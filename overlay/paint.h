// The drawing of strokes and clears, shared by the handlers that draw them
// first and the history that draws them again: the same calls on the same
// pixels give the same bytes.
#pragma once

#include <windows.h>

#include "state/app_state.h"
#include "drawing/shapes.h"

// One segment of a stroke, as the move handler draws it. A replay of an
// action that a smaller screen cut passes the part left; the first drawing
// passes none.
void DrawStrokeSegment(const Canvas& canvas, POINT from, POINT to, const StrokePen& pen,
                       const RECT* clip);

// A shape's figure from its press point to its other end, drawn once as one
// figure: a translucent pen builds up over what lies beneath, never over the
// figure itself. An empty figure draws nothing.
void DrawShape(const Canvas& canvas, ShapeKind kind, POINT from, POINT to, const StrokePen& pen,
               const RECT* clip);

// Clears the canvas to the cleared overlay's colour, inside `clip` if given.
void ClearCanvas(const Canvas& canvas, const RECT* clip);
