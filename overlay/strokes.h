// The mouse handlers that draw strokes on the overlay.
#pragma once

#include <windows.h>

INT_PTR OnOverlaySetCursor(HWND overlay, LPARAM hitAndMessage);
INT_PTR OnOverlayMouseMove(HWND overlay, WPARAM keyFlags);
INT_PTR OnOverlayButtonDown(HWND overlay, WPARAM keyFlags);
INT_PTR OnOverlayButtonUp();
