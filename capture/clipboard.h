// The screen on the clipboard, as a capture would hold it.
#pragma once

#include <windows.h>

// Puts a picture of the whole primary screen on the clipboard as a
// device-independent bitmap, the given window hidden while grabbing, as a
// capture hides it; no file is written. The window, one of ours, owns the
// clipboard's contents: without one the clipboard takes nothing.
void CopyScreenToClipboard(HWND windowToHide);
