// What the commands do on the overlay: the tool, the clear, the eraser and
// the boards. Each one that changes the drawing first shows a hidden
// overlay, as the tool button does.
#pragma once

#include <windows.h>

#include <optional>

#include "overlay/actions.h"
#include "overlay/slides.h"

enum class Board { White, Black };

// What the menu shows as checked: the eraser or the laser is the tool; a
// board shows.
bool EraserIsTool();
bool LaserIsTool();
std::optional<Board> ShownBoard();

// The tool button: the next drawing tool. Where the pointer passes
// through, as where the overlay is hidden, it only brings drawing back; from
// the eraser it goes back to the tool the eraser replaced.
void NextToolOrShowOverlay(HWND overlay);

// The clear button: the page shown loses its ink, as a step Ctrl+Z takes
// back, a board shown ends, and the overlay hides so the pointer works the
// desktop again.
void ClearAndHideOverlay(HWND overlay);

// X: the eraser becomes the tool, or the drawing tool current before it
// comes back.
void ToggleEraser(HWND overlay);

// L: the laser pen becomes the tool, or the drawing tool current before it
// comes back.
void ToggleLaser(HWND overlay);

// The global key: from drawing, the pointer and the keys go to the
// programs beneath with the ink kept, a board giving way to the desktop
// view first; from there, or with the overlay hidden, drawing comes back
// over whatever is in front.
void SwitchDrawingAndDesktop(HWND overlay);

// W and K: the board shows, or, when it already shows, the desktop view
// comes back, each with its pages as they were left; no step to take back.
void SwitchBoard(HWND overlay, Board board);

// E: all ink goes, the view stays and the overlay stays shown.
void EraseAllOnOverlay(HWND overlay);

// The page keys and the menu's page items: the page turns, the canvas
// shows it and its number shows for a moment; a refused page's reason
// shows instead. On the desktop view the key that asked (none from the
// menu) then goes on to the window beneath (TurnPageAndSlide).
void TurnPage(HWND overlay, PageRequest request, const PageKey& key = {});
