// The one process-wide state the window procedures share.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>

#include "base/pointer_api.h"
#include "base/scale.h"
#include "drawing/contacts.h"
#include "drawing/tools.h"
#include "drawing/pages.h"
#include "drawing/window_pages.h"

// The off-screen picture of the overlay: a memory DC holding a 32-bit
// top-down DIB section, so the layered update gets premultiplied 32-bit
// pixels whatever the display depth, and its bits can be reached. It has
// the largest size the screen has had in this run; the screen shows its
// top-left `shownWidth` x `shownHeight` pixels, and while it is smaller
// (a projector duplicating the screen, say) the rest keeps the ink it holds
// until the screen grows again.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previousBitmap;
    void* bits;
    int width;
    int height;
    int shownWidth;
    int shownHeight;
};

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                            BLENDFUNCTION*, DWORD);
using UpdateLayeredWindowIndirectFn = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
using DwmFlushFn = HRESULT(WINAPI*)();

struct AppState {
    ToolMode toolMode = ToolMode::Pen;
    // The drawing tool the eraser replaced, which leaving the eraser brings
    // back.
    ToolMode toolBeforeEraser = ToolMode::Pen;
    int32_t colourIndex = 0;
    bool drawing = false;
    // The open stroke is a shape, chosen by the keys held at its press.
    bool drawingShape = false;
    // The open drag is the eraser's, whatever the tool is by now.
    bool erasing = false;
    int32_t strokeCounter = 0;
    POINT lastPoint = {0, 0};
    Canvas canvas = {};
    BLENDFUNCTION overlayBlend = {};
    UpdateLayeredWindowFn updateLayeredWindow = nullptr;
    UpdateLayeredWindowIndirectFn updateLayeredWindowIndirect = nullptr;
    // Null where the system has no desktop composition to wait for.
    DwmFlushFn dwmFlush = nullptr;
    // The primary screen's DPI: every scaled length follows it. Read at
    // start, and again when the primary screen's scale changes.
    int dpi = kReferenceDpi;
    // The toolbar, made by the overlay; null until then, or where it could
    // not be made.
    HWND toolbar = nullptr;
    // The page number's window, made at the first turn; null until then.
    HWND pageNumber = nullptr;
    // The toolbar is slid out to its strip at the screen's edge.
    bool toolbarOut = false;
    // The toolbar's menu is open: it does not slide out meanwhile.
    bool toolbarMenuOpen = false;
    // The overlay lets the pointer through to the windows beneath it.
    bool passThrough = false;
    ULONG_PTR gdiplusToken = 0;
    // The canvas holds the backdrop's colour; its picture is yet to be
    // decoded, once the overlay shows.
    bool backdropUnchecked = false;
    // Each tool's cursor once loaded: shared cursors live as long as the
    // process, and loading one again on every move cost a tenth of a segment.
    std::array<HCURSOR, kTools.size()> toolCursors = {};
    // The eraser's cursor, made for `eraserCursorDpi`; the program destroys
    // it.
    HCURSOR eraserCursor = nullptr;
    int eraserCursorDpi = 0;
    // The pages of the desktop and the boards; the shown view's shown page
    // is on the canvas, and every action goes to it.
    ViewPages pages;
    // Touch and pen on the overlay: the platform's functions for them, the
    // contacts down, and the palm's threshold in pixels for the step open.
    PointerApi pointerApi = {};
    ContactTracker contacts;
    int palmThreshold = 0;
    // Pointer messages come, or WM_TOUCH was asked for: a mouse message
    // that the platform made of a touch or a pen has been drawn already.
    bool pointerPath = false;
    bool touchPath = false;
    // The latest press was left to the platform's mouse messages, for a
    // shape: its pointer or touch id, and whether it is still down. Every
    // message of that pointer from its down to its up goes to the platform;
    // the next press decides anew.
    bool pointerPassedOn = false;
    UINT32 passedOnPointer = 0;
    bool passedOnDown = false;
    // What the contacts changed since the overlay last presented it.
    CanvasRect pendingPresent = {};
    // The desktop pages of the windows beneath but the one the desktop view
    // holds, and what lay beneath each page when it was last shown.
    WindowPages windowPages;
    // What the screen shows beneath the overlay, shrunk: the grab without
    // layered windows, set as the overlay starts, null where the platform's
    // grabs hold them; tests put their own here.
    BeneathPicture (*pictureBeneath)(std::span<const CanvasRect> ours) = nullptr;
    // The key last sent on to the program beneath and the window it went
    // to, which its release goes to as well; null once released.
    HWND keySentTo = nullptr;
    unsigned keySent = 0;
};

extern AppState gApp;
