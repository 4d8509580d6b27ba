// The full-screen layered dialog the user draws on.
#pragma once

#include <windows.h>

#include "app/app_state.h"

// DwmFlush looked up at run time, or null where there is no desktop
// composition to wait for.
DwmFlushFn ResolveDwmFlush();

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam);
