#include <gtest/gtest.h>

#include <ostream>

#include "app/keys.h"
#include "drawing/palette.h"

// Beside the namespace of KeyPress, where the test's messages look for it.
static std::ostream& operator<<(std::ostream& out, const KeyPress& p) {
    out << "key 0x" << std::hex << p.virtualKey << std::dec;
    if (p.ctrl)
        out << " ctrl";
    if (p.shift)
        out << " shift";
    if (p.alt)
        out << " alt";
    if (p.repeat)
        out << " repeat";
    out << (p.onToolbar ? " on the toolbar" : " on the overlay");
    if (p.passThrough)
        out << " passing through";
    return out;
}

namespace {

constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkControl = 0x11;

struct Row {
    KeyPress press;
    Command command;
    // Kept from the dialog manager, whether or not it acts.
    bool kept;
};

const Row kRows[] = {
    // Undo and redo, and what is near them.
    {{'Z', true}, Command::Undo, true},
    {{'Y', true}, Command::Redo, true},
    {{'Z', true, true}, Command::Redo, true},
    {{'Z', true, false, false, false, true}, Command::Undo, true},
    {{'Z', true, false, false, true}, Command::Undo, true},
    {{'Y', true, false, false, true}, Command::Redo, true},
    {{'Z'}, Command::None, false},
    {{'Z', false, true}, Command::None, false},
    {{'Y', true, true}, Command::None, true},
    // Ctrl+Z's character code is no key code.
    {{0x1A, true}, Command::None, false},
    // The letters, with Shift or Caps Lock alike, on either window.
    {{'X'}, Command::Eraser, true},
    {{'W'}, Command::WhiteBoard, true},
    {{'K', false, true}, Command::BlackBoard, true},
    {{'E', false, false, false, false, true}, Command::EraseAll, true},
    {{'Y'}, Command::ChooseColour, true},
    {{'P', false, true}, Command::ChooseColour, true},
    // A held key acts once; its repeats are still kept from typing.
    {{'W', false, false, false, true}, Command::None, true},
    {{'R', false, false, false, true}, Command::None, true},
    {{'S', true, false, false, true}, Command::None, true},
    // Ctrl where named, and nowhere else; with Alt (AltGr is Ctrl+Alt)
    // nothing, and nothing typed or beeped either.
    {{'C', true}, Command::CopyToClipboard, true},
    {{'S', true}, Command::Capture, true},
    {{'C'}, Command::None, false},
    {{'C', true, true}, Command::None, true},
    {{'W', true}, Command::None, true},
    {{'Q', true}, Command::None, true},
    {{'W', false, false, true}, Command::None, true},
    {{'Z', true, false, true}, Command::None, true},
    {{'S', true, false, true}, Command::None, true},
    {{'A', false, false, true}, Command::None, true},
    // A letter of no command types nothing on these windows anyway.
    {{'A'}, Command::None, false},
    // The menu: on the toolbar only.
    {{kVkF10, false, true, false, false, true}, Command::OpenMenu, true},
    {{kVkApps, false, false, false, false, true}, Command::OpenMenu, true},
    {{kVkApps, false, true, false, false, true}, Command::OpenMenu, true},
    {{kVkF10, false, true}, Command::None, false},
    {{kVkApps}, Command::None, false},
    {{kVkF10, false, false, false, false, true}, Command::None, false},
    {{kVkF10, true, true, false, false, true}, Command::None, false},
    {{kVkF10, false, true, true, false, true}, Command::None, false},
    {{kVkApps, false, false, false, true, true}, Command::None, true},
    // Esc ends the program and Alt+F4 closes: the dialog manager's.
    {{kVkEscape}, Command::None, false},
    {{0x73, false, false, true}, Command::None, false},
    {{kVkControl, true}, Command::None, false},
    // Passing through, the keys are the program's beneath: a letter alone
    // that still reaches the toolbar neither acts nor is kept from the
    // dialog manager, on either window, first press or repeat.
    {{'E', false, false, false, false, true, true}, Command::None, false},
    {{'B', false, false, false, false, true, true}, Command::None, false},
    {{'X', false, true, false, false, false, true}, Command::None, false},
    {{'K', false, false, false, false, true, true}, Command::None, false},
    {{'R', false, false, false, true, true, true}, Command::None, false},
    {{'A', false, false, false, false, true, true}, Command::None, false},
    // The chords and the menu keys go on.
    {{'Z', true, false, false, false, true, true}, Command::Undo, true},
    {{'Z', true, true, false, false, true, true}, Command::Redo, true},
    {{'Y', true, false, false, true, true, true}, Command::Redo, true},
    {{'C', true, false, false, false, true, true}, Command::CopyToClipboard, true},
    {{'S', true, false, false, false, true, true}, Command::Capture, true},
    {{'W', true, false, false, false, true, true}, Command::None, true},
    {{'W', false, false, true, false, true, true}, Command::None, true},
    {{kVkApps, false, false, false, false, true, true}, Command::OpenMenu, true},
    {{kVkF10, false, true, false, false, true, true}, Command::OpenMenu, true},
    {{kVkEscape, false, false, false, false, true, true}, Command::None, false},
    // The page keys on the overlay, Shift or not; held, they turn a page a
    // repeat. P stays pink.
    {{kVkNext}, Command::NextPage, true},
    {{kVkRight, false, true}, Command::NextPage, true},
    {{kVkDown, false, false, false, true}, Command::NextPage, true},
    {{kVkSpace}, Command::NextPage, true},
    {{kVkReturn}, Command::NextPage, true},
    {{'N', false, true}, Command::NextPage, true},
    {{kVkPrior, false, false, false, true}, Command::PreviousPage, true},
    {{kVkLeft}, Command::PreviousPage, true},
    {{kVkUp}, Command::PreviousPage, true},
    {{kVkBack}, Command::PreviousPage, true},
    {{'P'}, Command::ChooseColour, true},
    {{'N', true}, Command::NewPage, true},
    {{'N', true, false, false, false, true}, Command::NewPage, true},
    // On the toolbar they are its own: Space and Enter press a button.
    {{kVkSpace, false, false, false, false, true}, Command::None, false},
    {{kVkReturn, false, false, false, false, true}, Command::None, false},
    {{kVkRight, false, false, false, false, true}, Command::None, false},
    {{kVkBack, false, false, false, false, true}, Command::None, false},
    {{'N', false, false, false, false, true}, Command::None, false},
    // With Ctrl or Alt they are no page key.
    {{kVkNext, true}, Command::None, false},
    {{kVkSpace, false, false, true}, Command::None, false},
    // Passing through, they are the program's beneath.
    {{kVkNext, false, false, false, false, false, true}, Command::None, false},
    {{kVkLeft, false, false, false, true, false, true}, Command::None, false},
    {{'N', false, false, false, false, false, true}, Command::None, false},
};

TEST(DecodeKey, EachPressCallsItsCommandOrNone) {
    for (const Row& row : kRows) {
        const KeyBinding* key = DecodeKey(row.press);
        EXPECT_EQ(key ? key->command : Command::None, row.command) << row.press;
        EXPECT_EQ(KeepsKey(row.press), row.kept) << row.press;
    }
}

// The colour keys choose the colours they are named after.
TEST(DecodeKey, ColourLettersChooseTheirColours) {
    struct Colour {
        unsigned key;
        PaletteEntry rgb;
    } colours[] = {
        {'R', {255, 0, 0, 0}},   {'G', {0, 255, 0, 0}},   {'B', {0, 0, 255, 0}},
        {'O', {255, 153, 0, 0}}, {'Y', {255, 255, 0, 0}}, {'P', {255, 0, 255, 0}},
    };
    for (const Colour& c : colours) {
        const KeyBinding* key = DecodeKey({c.key});
        ASSERT_NE(key, nullptr) << char(c.key);
        ASSERT_EQ(key->command, Command::ChooseColour) << char(c.key);
        ASSERT_GE(key->colourIndex, 0);
        ASSERT_LT(key->colourIndex, kPaletteSize);
        const PaletteEntry& e = ColourPalette[key->colourIndex];
        EXPECT_EQ(GdiColour(key->colourIndex),
                  uint32_t(c.rgb.red | c.rgb.green << 8 | c.rgb.blue << 16))
            << char(c.key) << " is entry " << key->colourIndex << ": " << int(e.red) << ","
            << int(e.green) << "," << int(e.blue);
    }
}

// Two rows that answer one press would make the later one dead: every press
// of every modifier is named by one row at most.
TEST(KeyTable, NoPressIsNamedTwice) {
    for (unsigned vk = 0; vk < 256; ++vk) {
        for (int mods = 0; mods < 4; ++mods) {
            bool ctrl = mods & 1;
            bool shift = mods & 2;
            int named = 0;
            for (const KeyBinding& key : kKeys) {
                named +=
                    key.virtualKey == vk && Matches(key.ctrl, ctrl) && Matches(key.shift, shift);
            }
            EXPECT_LE(named, 1) << "key 0x" << std::hex << vk << " ctrl " << ctrl << " shift "
                                << shift;
        }
    }
}

}  // namespace
