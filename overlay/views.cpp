#include "overlay/views.h"

void ToggleEraser(HWND) {}

void SwitchBoard(HWND, Board) {}

void EraseAllOnOverlay(HWND) {}
