// The eraser and the boards on the overlay: the commands that the keys, the
// toolbar's menu and its buttons share. Each one that changes the drawing
// first shows a hidden overlay, as the tool button does.
#pragma once

#include <windows.h>

#include <optional>

enum class Board { White, Black };

// What the menu shows as checked: the eraser is the tool; a board shows.
bool EraserIsTool();
std::optional<Board> ShownBoard();

// X: the eraser becomes the tool, or the drawing tool current before it
// comes back.
void ToggleEraser(HWND overlay);

// W and K: the board shows, or, when it already shows, the desktop view
// comes back; either way the ink goes, as one step that Ctrl+Z takes back.
void SwitchBoard(HWND overlay, Board board);

// E: all ink goes, the view stays and the overlay stays shown.
void EraseAllOnOverlay(HWND overlay);
