// The program the user works beneath the ink.
#pragma once

#include <windows.h>

// The first window below `overlay` in the window order that the rule of
// overlay/program_beneath_rule.h takes, null where there is none. Ask while
// the overlay is still among the ordinary windows: a topmost window that
// lay above it lies above the ink too, and is no program beneath.
HWND ProgramBeneath(HWND overlay);
