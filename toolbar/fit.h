// Fitting the toolbar to the primary screen: its DPI, its edge, and the
// desktop composition's transitions.
#pragma once

#include <windows.h>

#include "toolbar/placement.h"

// Sets or clears the toolbar's window region after a move to the place of
// the given slide, so that nothing of it shows or takes the pointer beyond
// the primary screen, nor, slid out, over the scroll arrow at the lower
// right of the work area (the primary's, as the platform reports it).
void CutToolbarWindow(HWND toolbar, ToolbarSlide slide, const ScreenRect& workArea);

// Keeps the toolbar's layout as the dialog manager made it at creation, at
// the primary screen's DPI, for every later fit.
void RecordToolbarLayout(HWND toolbar);
// Lets the recorded layout go with the window.
void ForgetToolbarLayout(HWND toolbar);

// Lays the toolbar's client area and buttons out for the primary screen's
// DPI, from the layout made at creation, and sizes its window around them
// with the frame the system draws at frameDpi; keeps its place.
void FitToolbarToDpi(HWND toolbar, int frameDpi);

// Shows and hides the toolbar at once, without the composed fade: a capture
// then never catches it half gone.
void TurnOffTransitions(HWND toolbar);
