#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "state/app_state.h"
#include "app/key_filter.h"
#include "tests/win32/stand_in_windows.h"

namespace {

constexpr LPARAM kFirstPress = 1;
constexpr LPARAM kRepeat = LPARAM(1) << 30 | 1;

// The letters choose colours on the overlay and on the toolbar, each press
// once; the settings dialog, a window further down, keeps its letters for
// the folder box.
TEST(KeyFilter, ColourLettersActOnTheOverlayAndTheToolbarOnlyAndOnce) {
    KeyFilter filter;
    StandInWindows windows;
    HWND overlay = windows.overlay;
    HWND toolbar = windows.toolbar;
    HWND settings = windows.settings;
    HWND button = StandInWindows::Control(toolbar, "BUTTON", 1);
    HWND box = StandInWindows::Control(settings, "EDIT", 1);
    struct Case {
        HWND dialog;
        HWND target;
        WPARAM key;
        LPARAM flags;
        int colour;
    } cases[] = {
        {overlay, overlay, 'G', kFirstPress, 20}, {overlay, overlay, 'B', kRepeat, 20},
        {toolbar, button, 'B', kFirstPress, 10},  {toolbar, button, 'O', kRepeat, 10},
        {settings, box, 'R', kFirstPress, 10},    {overlay, overlay, 'P', kFirstPress, 5},
    };
    gApp.colourIndex = 0;
    for (const Case& c : cases) {
        MSG press = {c.target, WM_KEYDOWN, c.key, c.flags, 0, {0, 0}};
        IsDialogMessageA(c.dialog, &press);
        EXPECT_EQ(gApp.colourIndex, c.colour)
            << char(c.key) << (c.flags == kRepeat ? " repeated" : "") << " on "
            << (c.dialog == overlay   ? "the overlay"
                : c.dialog == toolbar ? "the toolbar"
                                      : "settings");
    }
    gApp.colourIndex = 0;
}

// Counts the key presses that reach a control.
LRESULT CALLBACK CountKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR count) {
    if (message == WM_KEYDOWN) {
        ++*reinterpret_cast<int*>(count);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// While the pointer passes through, a letter that reaches the toolbar (the
// user has just clicked it) chooses nothing and goes on to the button, as a
// key of no command does.
TEST(KeyFilter, LettersAloneDoNothingWhileThePointerPassesThrough) {
    KeyFilter filter;
    StandInWindows windows;
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                  windows.toolbar, HMENU(1), nullptr, nullptr);
    int reached = 0;
    SetWindowSubclass(button, CountKeys, 0, reinterpret_cast<DWORD_PTR>(&reached));
    gApp.colourIndex = 0;
    gApp.passThrough = true;
    for (WPARAM key : {WPARAM('G'), WPARAM('B')}) {
        MSG press = {button, WM_KEYDOWN, key, kFirstPress, 0, {0, 0}};
        IsDialogMessageA(windows.toolbar, &press);
    }
    EXPECT_EQ(gApp.colourIndex, 0);
    EXPECT_EQ(reached, 2) << "a silenced letter was kept from the button";
    gApp.passThrough = false;
    MSG press = {button, WM_KEYDOWN, 'G', kFirstPress, 0, {0, 0}};
    IsDialogMessageA(windows.toolbar, &press);
    EXPECT_EQ(gApp.colourIndex, 20);
    EXPECT_EQ(reached, 2) << "a letter of the table reached the button";
    RemoveWindowSubclass(button, CountKeys, 0);
    gApp.colourIndex = 0;
}

}  // namespace
