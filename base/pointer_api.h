// The platform's pointer and touch input, looked up at run time: pointer
// messages are Windows 8's and WM_TOUCH is Windows 7's, and the program
// still starts where either is missing. Tests put functions of their own
// in the table.
#pragma once

#include <windows.h>

// Declared by the platform's headers for Windows 8 and later only; the table
// needs no more of them than their names.
struct tagPOINTER_INFO;
struct tagPOINTER_TOUCH_INFO;
struct tagPOINTER_PEN_INFO;

struct PointerApi {
    BOOL(WINAPI* getPointerType)(UINT32 pointerId, DWORD* type);
    BOOL(WINAPI* getPointerInfo)(UINT32 pointerId, tagPOINTER_INFO* info);
    BOOL(WINAPI* getPointerTouchInfo)(UINT32 pointerId, tagPOINTER_TOUCH_INFO* info);
    BOOL(WINAPI* getPointerPenInfo)(UINT32 pointerId, tagPOINTER_PEN_INFO* info);
    BOOL(WINAPI* getPointerDeviceRects)(HANDLE device, RECT* deviceRect, RECT* displayRect);
    BOOL(WINAPI* registerTouchWindow)(HWND window, ULONG flags);
    BOOL(WINAPI* getTouchInputInfo)(HTOUCHINPUT input, UINT count, TOUCHINPUT* inputs, int size);
    BOOL(WINAPI* closeTouchInputHandle)(HTOUCHINPUT input);
    // The points a move merged, newest first; `entries` holds the room
    // given and comes back as the count the platform holds.
    BOOL(WINAPI* getPointerInfoHistory)(UINT32 pointerId, UINT32* entries, tagPOINTER_INFO* info);
    BOOL(WINAPI* getPointerTouchInfoHistory)
    (UINT32 pointerId, UINT32* entries, tagPOINTER_TOUCH_INFO* info);
    BOOL(WINAPI* getPointerPenInfoHistory)
    (UINT32 pointerId, UINT32* entries, tagPOINTER_PEN_INFO* info);
    // Where the message last taken from the queue really was, before the
    // platform's prediction moved it.
    DWORD(WINAPI* getUnpredictedMessagePos)();
    // The queue's look at what waits: always there, and a test's to replace.
    BOOL(WINAPI* peekMessage)(MSG* message, HWND window, UINT first, UINT last, UINT remove);
};

// Each entry is null where user32 lacks the function.
PointerApi ResolvePointerApi();
