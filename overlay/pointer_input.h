// Touch and pen on the overlay as the panels deliver them: every contact its
// own stroke, palms and the pen's other end erasing, pressure setting the
// width. Pointer messages on Windows 8 and later, WM_TOUCH on Windows 7;
// the mouse stays on mouse messages everywhere.
#pragma once

#include <windows.h>

// Looks the platform's functions up into gApp.pointerApi, and on Windows 7
// asks for WM_TOUCH; before the overlay first shows.
void TakePointerInput(HWND overlay);

// WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP and
// WM_POINTERCAPTURECHANGED: a pointer taken is handled whole, so the
// platform makes no mouse message of it.
INT_PTR OnOverlayPointerDown(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerUpdate(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerUp(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerCaptureChanged(HWND overlay, WPARAM wParam);

// WM_TOUCH: all contacts of the message are one frame.
INT_PTR OnOverlayTouch(HWND overlay, WPARAM wParam, LPARAM lParam);

// Whether the mouse message being handled is one the platform made of a
// touch or a pen whose contact the pointer or touch path has drawn already.
bool IsPromotedFromDrawnContact();
