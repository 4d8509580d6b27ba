// The full-screen layered dialog the user draws on.
#pragma once

#include <windows.h>

#include "app/app_state.h"

// DwmFlush looked up at run time, or null where there is no desktop
// composition to wait for.
DwmFlushFn ResolveDwmFlush();

// The overlay's start as its WM_INITDIALOG takes it, step by step, each
// apart so that it can be timed: the window made layered with what the
// platform is asked once (false when it cannot show a layered window), then
// the screen-sized canvas in the backdrop's colour, its picture decoded once
// the overlay shows. The first present and the toolbar follow.
bool PrepareOverlayWindow(HWND overlay);
void MakeCanvasWithBackdrop();

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam);
