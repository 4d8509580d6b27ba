// The toolbar's popup menu, within a finger's reach.
#pragma once

#include <windows.h>

#include <optional>

// Opens the menu at the given screen point, or at the toolbar when none is
// given (a key opened it), and carries out the item chosen.
void OpenToolbarMenu(HWND toolbar, std::optional<POINT> at);

// The colour submenu as the menu holds it: one owner-drawn item a swatch,
// the current colour checked, each with its name for screen readers as its
// item data. The caller destroys it, or a menu it is attached to does.
HMENU CreateColourMenu();

// The colour swatches are drawn by the toolbar, the menu's owner.
void MeasureMenuItem(MEASUREITEMSTRUCT& item);
void DrawMenuItem(const DRAWITEMSTRUCT& item);
