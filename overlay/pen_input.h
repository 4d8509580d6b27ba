// Touch and pen input that reaches the overlay as mouse input from the first
// contact: no press-and-hold wait, no flicks, no feedback over the ink.
#pragma once

#include <windows.h>

// Asks the tablet services and user32 to hand touches and pen strokes on
// the overlay straight through; before the overlay first shows.
void TakeTouchAndPenDirectly(HWND overlay);

// Takes the property back when the overlay goes.
void ReleaseTouchAndPenSettings(HWND overlay);

// What the overlay answers to WM_TABLET_QUERYSYSTEMGESTURESTATUS.
INT_PTR AnswerGestureQuery(HWND overlay);
