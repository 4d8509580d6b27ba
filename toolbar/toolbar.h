// The small topmost tool window that drives the program.
#pragma once

#include <windows.h>

#include "toolbar/placement.h"

INT_PTR CALLBACK ToolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the toolbar owned by the overlay, at its resting place, shown.
void CreateToolbar(HWND overlay);

// Repaints the faces that show the tool and the colour; null is no toolbar.
void ShowToolbarState(HWND toolbar);

// Brings the toolbar in and restarts the count towards sliding out, as a
// hit test does, so it goes again once the pointer is away.
void SlideToolbarIn(HWND toolbar);

// Moves the toolbar into the topmost band at its place in or out at the
// right screen edge, keeping its size.
void PlaceToolbar(HWND toolbar, ToolbarSlide slide);
