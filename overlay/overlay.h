// The full-screen layered dialog the user draws on.
#pragma once

#include <windows.h>

INT_PTR CALLBACK OverlayProc(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam);
