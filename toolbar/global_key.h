// The global key that switches between drawing and working the desktop
// from any program. It is registered to the toolbar window, the program's
// top window, which runs the command as any of its buttons does.
#pragma once

#include <windows.h>

// The identifier of our one registration, and the toolbar's timer that
// closes the note that the key is taken.
constexpr int kGlobalKeyId = 1;
constexpr UINT_PTR kKeyNoteTimer = 1;
constexpr UINT kKeyNoteMs = 15000;

// Reads `hotkey=` and registers the key, without auto-repeat. A key that
// another program holds is told once, in a balloon by the toolbar that no
// window can cover and that takes neither the focus nor the keys; the rest
// of the program works without the key.
void RegisterGlobalKey(HWND toolbar);
void UnregisterGlobalKey(HWND toolbar);

// The key was pressed.
INT_PTR OnGlobalKey(HWND toolbar, WPARAM id);
// The note's time is up, or the toolbar goes.
void CloseKeyNote(HWND toolbar);
