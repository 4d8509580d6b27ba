#include "toolbar/menu.h"

void OpenToolbarMenu(HWND, std::optional<POINT>) {}
