// The screen on the clipboard, as a capture would hold it.
#pragma once

#include <windows.h>

// Puts a picture of the whole primary screen on the clipboard as a
// device-independent bitmap, the given window hidden while grabbing, as a
// capture hides it; no file is written. The window, one of ours, owns the
// clipboard's contents: without one the clipboard takes nothing. Gives
// whether the picture got there; a copy that did not beeps, and what the
// clipboard held before is there to paste, as PutDibOnClipboard says.
bool CopyScreenToClipboard(HWND windowToHide);

// Hands a packed device-independent bitmap in a movable global block to the
// clipboard, owned by `owner`. Another program may hold the clipboard open
// for a moment (clipboard history and remote desktops read every change),
// so it asks again for about a tenth of a second before it gives up. The
// clipboard is emptied only once it is open to us and an owner can take the
// data; until then a failure leaves it untouched. The system may still
// refuse the picture after the clipboard was emptied (it copies the block,
// and memory may run short), so what the clipboard held is copied first
// and put back then: every format held in memory and every enhanced
// metafile, with the forms the system makes from them, up to 64 MB in all.
// Private formats, those only their owner draws and whatever lies past the
// 64 MB are lost in that case. On success the clipboard owns the block;
// otherwise it is freed here.
// `setData` hands one format to the open clipboard; tests put in one that fails.
using SetClipboardDataFn = HANDLE(WINAPI*)(UINT format, HANDLE data);
bool PutDibOnClipboard(HWND owner, HGLOBAL dib, SetClipboardDataFn setData = SetClipboardData);
