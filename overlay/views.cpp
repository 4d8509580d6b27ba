#include "overlay/views.h"

bool EraserIsTool() {
    return false;
}

std::optional<Board> ShownBoard() {
    return std::nullopt;
}

void ToggleEraser(HWND) {}

void SwitchBoard(HWND, Board) {}

void EraseAllOnOverlay(HWND) {}
