// The page number, "2 / 5", shown for a moment centred near the bottom of
// the screen after each turn; a refused page's reason the same way, for
// longer. It is a window of its own above the overlay, so it is never
// part of the ink, and grabs of the screen hide it first (HiddenForGrab).
#pragma once

#include <windows.h>

// Shows the shown view's page number, or where `refusal` is given, that
// text instead. The window is made at the first call, owned by the overlay.
void ShowPageNumber(HWND overlay, const char16_t* refusal = nullptr);

// How long each stays, in milliseconds.
constexpr UINT kPageNumberMs = 1500;
constexpr UINT kPageRefusalMs = 4000;
