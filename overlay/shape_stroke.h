// The press and the moves of a shape: a stroke drawn with Shift, Ctrl, both,
// or Tab held at its press.
#pragma once

#include <windows.h>

// Opens a shape at `at` when the keys held at the press choose one, and
// tells whether it did; otherwise the press is a freehand stroke's.
bool OpenShapeForKeys(WPARAM keyFlags, POINT at);

// Whether the keys held now choose a shape, for a press that brings no key
// flags of its own.
bool ShapeKeysHeld();

// Draws the open shape anew to the cursor and shows what changed.
void DragShapeToCursor(HWND overlay, POINT cursor);
