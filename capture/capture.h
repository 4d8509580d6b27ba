// Writing numbered captures of the whole primary screen.
#pragma once

#include <windows.h>

// Writes the next numbered capture into the folder named by "path". The
// given window, if any, is hidden for the grab and shown again after it,
// whether or not a file could be written. Throws nothing: memory running
// out makes it a capture that could not be written.
void SaveCapture(HWND windowToHide);

// The same, when the flag of that name is on; a flag that cannot be read
// for want of memory counts as a failed write.
void SaveCaptureWhenOn(const char* flag, HWND windowToHide);

// Counts a left-button release on the overlay; every fifth one writes a
// capture, with nothing hidden, when "autosave" is on.
void CountStrokeForCapture();
