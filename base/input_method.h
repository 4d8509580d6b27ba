// Windows that take keys but no text.
#pragma once

#include <windows.h>

// The window and its children take no text, so they get no input context:
// with a Chinese input method on, letters then arrive as keys instead of
// going into a composition, and a Shift held to draw a line no longer
// switches the input method's language.
void TakeKeysWithoutInputMethod(HWND window);
