// The laser pen: ink in a layer of its own over the canvas, shown only as
// the overlay presents, that fades by itself and never enters the drawing,
// the history or a capture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/contacts.h"
#include "drawing/dirty_rect.h"
#include "state/app_state.h"

// The overlay's timer that steps the fade.
constexpr UINT_PTR kLaserTimer = 1;
// The mouse's stroke among the contacts' ids, which the platform never
// gives that high.
constexpr uint32_t kMouseLaserStroke = 0xFFFFFFFFu;

// A stroke opens: the layer is made if the laser shows nothing yet, and
// what shows comes back to full strength.
void BeginLaserStroke(HWND overlay, uint32_t id);
// One segment of an open stroke, drawn and presented; the press's dot is
// a segment from the point to itself.
void LaserSegment(HWND overlay, POINT from, POINT to, const StrokePen& pen);
// The stroke ends; once none is open, the hold starts.
void EndLaserStroke(HWND overlay, uint32_t id);
// A frame of contacts while the laser is the tool: their segments go into
// the layer, nothing into the history. Erasing ends and palms draw nothing.
void RunLaserFrame(HWND overlay, const std::vector<InkEvent>& events);
INT_PTR OnLaserTimer(HWND overlay);

// The laser goes at once, and the overlay shows the canvas alone where it
// lay: before a capture, a copy, a board, a clear or a new screen size.
void LeaveLaserOut(HWND overlay);

// The picture to hand the window manager for `part` of the canvas: the
// canvas itself, or, while the laser shows, the canvas with the laser laid
// over it there.
HDC PresentSourceFor(const RECT& part);

// Draws one laser segment into `layer`: a core of the pen's width with a
// light centre in a soft glow; returns what it can have changed.
CanvasRect PaintLaserSegment(const Canvas& layer, POINT from, POINT to, const StrokePen& pen);
