// What the toolbar's buttons and its close box do.
#pragma once

#include <windows.h>

INT_PTR OnToolbarCommand(HWND toolbar, WORD command);

// Makes a palette entry the colour, and the colour face shows it.
void ChooseColour(HWND toolbar, int colourIndex);

// Plays the click resource; only the exit waits for it to finish.
void PlayClickSound(bool wait);
