// A page key sent on to the program beneath the ink, so its slide turns
// with the ink's page.
#pragma once

#include <windows.h>

// The window of the program's thread that takes its keys: the thread's
// focus where it lies in `program`, else `program` itself.
HWND KeyWindowOf(HWND program);

// Posts one key message (WM_KEYDOWN or WM_KEYUP, with the lParam the
// keyboard gave it) to the window of `program` that takes its keys; false
// where there is none or the post was refused. The release of a key whose
// press was sent goes to the same window: call ForwardKeyRelease with it.
bool ForwardKeyPress(HWND program, WPARAM virtualKey, LPARAM lParam);
bool ForwardKeyRelease(WPARAM virtualKey, LPARAM lParam);
