// Ink that stays on the screen while the pointer works the program beneath.
#pragma once

#include <windows.h>

// Every press, move, release and wheel goes through the overlay to the
// window beneath while on; the overlay keeps its picture.
void SetPassThrough(HWND overlay, bool on);
bool PassThroughIsOn();

// The program the user sees beneath the ink, the one pass-through gives
// the keys to; null where there is none.
HWND ProgramBeneath(HWND overlay);
