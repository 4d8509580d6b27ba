// Fitting the toolbar to the primary screen: its DPI, its edge, and the
// desktop composition's transitions.
#pragma once

#include <windows.h>

#include "toolbar/placement.h"

// Sets or clears the toolbar's window region after a move to the place of
// the given slide, so that nothing of it shows or takes the pointer beyond
// the primary screen.
void CutToolbarToScreen(HWND toolbar, ToolbarSlide slide);

// Lays the toolbar's window and buttons out anew for the primary screen's
// DPI, when they were laid out for another one; keeps its place.
void FitToolbarToDpi(HWND toolbar);

// Shows and hides the toolbar at once, without the composed fade: a capture
// then never catches it half gone.
void TurnOffTransitions(HWND toolbar);
