// Ink that stays on the screen while the pointer works the program beneath.
#pragma once

#include <windows.h>

// Every press, move, release and wheel goes through the overlay to the
// window beneath while on; the overlay keeps its picture.
void SetPassThrough(HWND overlay, bool on);
bool PassThroughIsOn();
