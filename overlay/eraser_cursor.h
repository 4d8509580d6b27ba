// The eraser's cursor, a ring the size of its tip, made for the screen's DPI.
#pragma once

#include <windows.h>

// The cursor for the current DPI, made anew when the DPI changed since the
// last one (and set at once, so the old one is no longer in use when it
// goes); null where it cannot be made.
HCURSOR EraserCursor();

// When the overlay goes.
void DestroyEraserCursor();
