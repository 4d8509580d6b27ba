// Every key the program answers while the overlay or the toolbar is the
// active window, in one table. The settings dialog and the folder browser
// keep their keys: none of these reach them. Esc, which ends the program,
// and Tab, held to draw an ellipse, belong to the dialog manager and to the
// pen, not to this table.
#pragma once

#include <array>
#include <cstdint>

#include "state/command.h"

// Whether a modifier must be up, must be held, or does not matter.
enum class Held : uint8_t { No, Yes, Either };

// Where a key acts: on both windows, or only while the toolbar, or the
// overlay, is active. The page keys are the toolbar's and the dialogs' own
// keys there (Space and Enter press a button, the arrows move the focus).
enum class KeyWindow : uint8_t { Both, ToolbarOnly, OverlayOnly };

struct KeyBinding {
    unsigned virtualKey;
    Held ctrl;
    Held shift;
    Command command;
    // The palette entry a colour key chooses.
    int colourIndex;
    // Whether the key's auto-repeat acts again. Undo and redo step on while
    // held, as in every editor: each step is cheap and the other key walks
    // it back. A held page key turns a page a repeat, as a remote's does in
    // a slide show. A held board key would flip the view back and forth, so
    // it and the rest act once.
    bool repeats;
    KeyWindow window;
    // What the user guides call the key.
    const char* name;
};

// Virtual-key codes: a letter's is its capital's character code.
constexpr unsigned kVkF10 = 0x79;
constexpr unsigned kVkApps = 0x5D;
constexpr unsigned kVkBack = 0x08;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;

// Alt is never part of a key here: Ctrl with Alt is AltGr on many layouts,
// which types characters of its own, and Alt with a letter is the
// platform's menu access. Shift does not matter to a letter, so Caps Lock
// or a Shift held to draw a line changes nothing, except where Ctrl+Shift+Z
// names it.
constexpr auto kKeys = std::to_array<KeyBinding>({
    {'Z', Held::Yes, Held::No, Command::Undo, 0, true, KeyWindow::Both, "Ctrl+Z"},
    {'Y', Held::Yes, Held::No, Command::Redo, 0, true, KeyWindow::Both, "Ctrl+Y"},
    {'Z', Held::Yes, Held::Yes, Command::Redo, 0, true, KeyWindow::Both, "Ctrl+Shift+Z"},
    {'X', Held::No, Held::Either, Command::Eraser, 0, false, KeyWindow::Both, "X"},
    {'L', Held::No, Held::Either, Command::Laser, 0, false, KeyWindow::Both, "L"},
    {'W', Held::No, Held::Either, Command::WhiteBoard, 0, false, KeyWindow::Both, "W"},
    {'K', Held::No, Held::Either, Command::BlackBoard, 0, false, KeyWindow::Both, "K"},
    {'E', Held::No, Held::Either, Command::EraseAll, 0, false, KeyWindow::Both, "E"},
    {'R', Held::No, Held::Either, Command::ChooseColour, 0, false, KeyWindow::Both, "R"},
    {'G', Held::No, Held::Either, Command::ChooseColour, 20, false, KeyWindow::Both, "G"},
    {'B', Held::No, Held::Either, Command::ChooseColour, 10, false, KeyWindow::Both, "B"},
    {'O', Held::No, Held::Either, Command::ChooseColour, 27, false, KeyWindow::Both, "O"},
    {'Y', Held::No, Held::Either, Command::ChooseColour, 25, false, KeyWindow::Both, "Y"},
    {'P', Held::No, Held::Either, Command::ChooseColour, 5, false, KeyWindow::Both, "P"},
    {'C', Held::Yes, Held::No, Command::CopyToClipboard, 0, false, KeyWindow::Both, "Ctrl+C"},
    {'S', Held::Yes, Held::No, Command::Capture, 0, false, KeyWindow::Both, "Ctrl+S"},
    {'N', Held::Yes, Held::No, Command::NewPage, 0, false, KeyWindow::Both, "Ctrl+N"},
    // The page keys: those of a presenter's remote and of the slide shows,
    // and N. P stays pink.
    {kVkNext, Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly, "PgDn"},
    {kVkRight, Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly, "Right"},
    {kVkDown, Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly, "Down"},
    {kVkSpace, Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly, "Space"},
    {kVkReturn, Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly,
     "Enter"},
    {'N', Held::No, Held::Either, Command::NextPage, 0, true, KeyWindow::OverlayOnly, "N"},
    {kVkPrior, Held::No, Held::Either, Command::PreviousPage, 0, true, KeyWindow::OverlayOnly,
     "PgUp"},
    {kVkLeft, Held::No, Held::Either, Command::PreviousPage, 0, true, KeyWindow::OverlayOnly,
     "Left"},
    {kVkUp, Held::No, Held::Either, Command::PreviousPage, 0, true, KeyWindow::OverlayOnly, "Up"},
    {kVkBack, Held::No, Held::Either, Command::PreviousPage, 0, true, KeyWindow::OverlayOnly,
     "Backspace"},
    {kVkF10, Held::No, Held::Yes, Command::OpenMenu, 0, false, KeyWindow::ToolbarOnly, "Shift+F10"},
    {kVkApps, Held::No, Held::Either, Command::OpenMenu, 0, false, KeyWindow::ToolbarOnly, "Menu"},
});

struct KeyPress {
    unsigned virtualKey;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // The key was already down: an auto-repeat.
    bool repeat = false;
    bool onToolbar = false;
    // The overlay lets the pointer through: the keys belong to the program
    // beneath, and reach us only where the user has just worked the toolbar.
    bool passThrough = false;
};

constexpr bool Matches(Held rule, bool held) {
    return rule == Held::Either || (rule == Held::Yes) == held;
}

constexpr bool IsLetterKey(unsigned virtualKey) {
    return virtualKey >= 'A' && virtualKey <= 'Z';
}

// A letter alone is what typing and a presenter's remote send (B blanks a
// slide show, E is a letter like any other). While the pointer passes
// through, such a key was meant for the program beneath, so it does nothing
// here. The chords with Ctrl are deliberate, no remote sends them, and they
// act on the ink still on the screen: undo, redo, copy and capture go on.
constexpr bool IsLetterAlone(const KeyBinding& key) {
    return IsLetterKey(key.virtualKey) && key.ctrl == Held::No;
}

// The page keys are a remote's too: while the pointer passes through they
// are the program beneath's, like a letter alone.
constexpr bool IsPageKey(const KeyBinding& key) {
    return key.command == Command::NextPage || key.command == Command::PreviousPage;
}

constexpr bool SilencedByPassThrough(const KeyBinding& key, const KeyPress& press) {
    return press.passThrough && (IsLetterAlone(key) || IsPageKey(key));
}

constexpr bool ActsOn(KeyWindow window, bool onToolbar) {
    return window == KeyWindow::Both || (window == KeyWindow::ToolbarOnly) == onToolbar;
}

// The row a press names, whether or not it acts now: a repeat and a
// toolbar key on the overlay name one too.
constexpr const KeyBinding* FindKey(const KeyPress& press) {
    if (press.alt) {
        return nullptr;
    }
    for (const KeyBinding& key : kKeys) {
        if (key.virtualKey == press.virtualKey && Matches(key.ctrl, press.ctrl) &&
            Matches(key.shift, press.shift)) {
            return &key;
        }
    }
    return nullptr;
}

// The binding a key press calls for, or null.
constexpr const KeyBinding* DecodeKey(const KeyPress& press) {
    const KeyBinding* key = FindKey(press);
    if (!key || (press.repeat && !key->repeats) || !ActsOn(key->window, press.onToolbar) ||
        SilencedByPassThrough(*key, press)) {
        return nullptr;
    }
    return key;
}

// Whether the press is kept from the dialog manager, so it neither becomes a
// character nor beeps: every key of the table, also when it does not act
// (its auto-repeat), and every letter with Alt or Ctrl, which does nothing
// here. Alt with a letter would otherwise look for a menu the overlay does
// not have. The rest (Esc, Alt+F4, Space on a button) keeps its meaning. A
// letter silenced by pass-through is not kept either: it goes on as a key of
// no command does, and the toolbar's buttons, which have no access keys,
// ignore it.
constexpr bool KeepsKey(const KeyPress& press) {
    if (IsLetterKey(press.virtualKey) && (press.alt || press.ctrl)) {
        return true;
    }
    const KeyBinding* key = FindKey(press);
    return key && ActsOn(key->window, press.onToolbar) && !SilencedByPassThrough(*key, press);
}
