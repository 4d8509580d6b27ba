// The full-screen layered dialog the user draws on.
#pragma once

#include <windows.h>

#include "state/app_state.h"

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

// What the overlay is given at its start, through the dialog's creation
// parameter: the maker of the toolbar it owns, which stands above it, and
// whether it keeps the lesson's journal (the program's own overlay does;
// one a test makes does not). Null, or a null maker, gives an overlay
// without a toolbar.
struct OverlayStart {
    void (*makeToolbar)(HWND overlay);
    bool keepJournal = false;
};

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam);
