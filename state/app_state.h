// The one process-wide state the window procedures share.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/pointer_api.h"
#include "base/scale.h"
#include "drawing/contacts.h"
#include "drawing/tools.h"
#include "drawing/history.h"
#include "drawing/laser_fade.h"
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

    // The bits as the model's rules take them.
    PixelView Pixels() const {
        return {static_cast<uint32_t*>(bits), width, height, shownWidth, shownHeight};
    }
};

// The journal of the lesson's steps (settings/journal_file.h), open from the
// first step written until the program ends.
struct JournalState {
    // The program keeps a journal: the overlay started so.
    bool on = false;
    // Records are being made again from the journal: none is written.
    bool replaying = false;
    HANDLE file = INVALID_HANDLE_VALUE;
    // The journal's path, found at start; empty where none can be kept.
    std::wstring path;
    // The journal's length, and the length past which it is rewritten
    // compactly.
    uint64_t bytes = 0;
    uint64_t compactAt = 0;
    // Written since the last flush; the timer that flushes it runs.
    bool unflushed = false;
    UINT_PTR flushTimer = 0;
    // The flusher: a thread that sends the journal to the disk through a
    // handle of its own when `flushWanted` is set, until `flusherStop` is.
    HANDLE flusher = nullptr;
    HANDLE flushFile = INVALID_HANDLE_VALUE;
    HANDLE flushWanted = nullptr;
    HANDLE flusherStop = nullptr;
    // Windows is ending the session: an end the user did not choose.
    bool sessionEnding = false;
    // What a damaged journal gave back, to be told once the overlay shows.
    std::wstring damageMessage;
    // The window beneath whose desktop pages the journal last named; none
    // yet at the start of a lesson.
    uint64_t window = UINT64_MAX;
};

// The laser pen's ink, which is never the drawing's: it lies in a layer of
// its own that the overlay lays over the canvas only as it presents, so the
// canvas, the history and every capture stay without it. Both pictures are
// made for a sentence of laser strokes and let go once it has faded.
struct LaserLayer {
    // The laser's strokes, premultiplied, transparent where none lies.
    Canvas ink = {};
    // What the window manager is handed while the laser shows: the canvas
    // with the laser over it, up to date where it was last presented.
    Canvas frame = {};
    // Where the ink holds anything.
    CanvasRect bounds = {};
    // The strength the laser was last presented with.
    uint8_t alpha = 0;
    LaserFade fade;
    // The overlay while laser ink shows; null when there is none.
    HWND shownOn = nullptr;
    // The mouse's stroke is the laser's, whatever the tool is by now.
    bool mouseStroke = false;
};

// The global key as read at start, and what became of its registration.
enum class GlobalKeyStatus : uint8_t { Off, Registered, Taken, Refused };
struct GlobalKey {
    GlobalKeyStatus status = GlobalKeyStatus::Off;
    // The platform's modifier bits and virtual key, as config.ini named them.
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    // The note that the key is taken has been shown in this run; the note
    // while it shows.
    bool takenTold = false;
    HWND note = nullptr;
};

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                            BLENDFUNCTION*, DWORD);
using UpdateLayeredWindowIndirectFn = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
using DwmFlushFn = HRESULT(WINAPI*)();

struct AppState {
    ToolMode toolMode = ToolMode::Pen;
    // The drawing tool the eraser or the laser replaced, which leaving
    // either brings back.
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
    // layered windows, set as the overlay starts; tests put their own here.
    BeneathPicture (*pictureBeneath)(std::span<const CanvasRect> ours) = nullptr;
    // The key last sent on to the program beneath and the window it went
    // to, which its release goes to as well; null once released.
    HWND keySentTo = nullptr;
    unsigned keySent = 0;
    LaserLayer laser;
    GlobalKey globalKey;
    JournalState journal;
};

extern AppState gApp;
