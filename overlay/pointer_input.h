// Touch and pen on the overlay as the panels deliver them: every contact its
// own stroke, palms and the pen's other end erasing, pressure setting the
// width. Pointer messages on Windows 8 and later, WM_TOUCH on Windows 7;
// the mouse stays on mouse messages everywhere.
#pragma once

#include <windows.h>

#include <optional>

// Looks the platform's functions up into gApp.pointerApi, and on Windows 7
// asks for WM_TOUCH; before the overlay first shows.
void TakePointerInput(HWND overlay);
// The choice between pointer messages and WM_TOUCH alone, with the
// functions gApp.pointerApi holds.
void ChooseTouchOrPointer(HWND overlay);

// WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP and
// WM_POINTERCAPTURECHANGED: a pointer taken is handled whole, so the
// platform makes no mouse message of it. A press that a shape's keys give
// to the mouse path is left whole to the platform, from its down to its
// up; each press decides for itself.
INT_PTR OnOverlayPointerDown(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerUpdate(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerUp(HWND overlay, WPARAM wParam, LPARAM lParam);
INT_PTR OnOverlayPointerCaptureChanged(HWND overlay, WPARAM wParam);

// WM_TOUCH: all contacts of the message are one frame.
INT_PTR OnOverlayTouch(HWND overlay, WPARAM wParam, LPARAM lParam);

// Ends the contacts' open step where it stands, before a command changes the
// canvas or the tool, as a mouse stroke is ended: the contacts still down
// draw nothing more until they lift, and one that lands after opens a new
// step.
void EndContactsStep(HWND overlay);

// Whether the mouse message being handled is one the platform made of a
// touch or a pen whose contact the pointer or touch path has drawn already.
bool IsPromotedFromDrawnContact();

// Where the mouse message being handled, one the platform made of a touch
// or a pen, really was before the platform's prediction; nothing for the
// mouse's own, or where the platform cannot tell.
std::optional<POINT> UnpredictedPromotedPoint();
