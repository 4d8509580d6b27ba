#include <gtest/gtest.h>

#include <ostream>

#include "app/keys.h"
#include "app/palette.h"

namespace {

constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkControl = 0x11;

struct Press {
    unsigned key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool repeat = false;
    bool onToolbar = false;
};

KeyPress ToKeyPress(const Press& p) {
    return {p.key, p.ctrl, p.shift, p.alt, p.repeat, p.onToolbar};
}

std::ostream& operator<<(std::ostream& out, const Press& p) {
    out << "key 0x" << std::hex << p.key << std::dec;
    if (p.ctrl)
        out << " ctrl";
    if (p.shift)
        out << " shift";
    if (p.alt)
        out << " alt";
    if (p.repeat)
        out << " repeat";
    out << (p.onToolbar ? " on the toolbar" : " on the overlay");
    return out;
}

struct Row {
    Press press;
    KeyCommand command;
    // Kept from the dialog manager, whether or not it acts.
    bool kept;
};

const Row kRows[] = {
    // Undo and redo, and what is near them.
    {{'Z', true}, KeyCommand::Undo, true},
    {{'Y', true}, KeyCommand::Redo, true},
    {{'Z', true, true}, KeyCommand::Redo, true},
    {{'Z', true, false, false, false, true}, KeyCommand::Undo, true},
    {{'Z', true, false, false, true}, KeyCommand::Undo, true},
    {{'Y', true, false, false, true}, KeyCommand::Redo, true},
    {{'Z'}, KeyCommand::None, false},
    {{'Z', false, true}, KeyCommand::None, false},
    {{'Y', true, true}, KeyCommand::None, true},
    // Ctrl+Z's character code is no key code.
    {{0x1A, true}, KeyCommand::None, false},
    // The letters, with Shift or Caps Lock alike, on either window.
    {{'X'}, KeyCommand::Eraser, true},
    {{'W'}, KeyCommand::WhiteBoard, true},
    {{'K', false, true}, KeyCommand::BlackBoard, true},
    {{'E', false, false, false, false, true}, KeyCommand::EraseAll, true},
    {{'Y'}, KeyCommand::Colour, true},
    {{'P', false, true}, KeyCommand::Colour, true},
    // A held key acts once; its repeats are still kept from typing.
    {{'W', false, false, false, true}, KeyCommand::None, true},
    {{'R', false, false, false, true}, KeyCommand::None, true},
    {{'S', true, false, false, true}, KeyCommand::None, true},
    // Ctrl where named, and nowhere else; with Alt (AltGr is Ctrl+Alt)
    // nothing, and nothing typed or beeped either.
    {{'C', true}, KeyCommand::CopyToClipboard, true},
    {{'S', true}, KeyCommand::Capture, true},
    {{'C'}, KeyCommand::None, false},
    {{'C', true, true}, KeyCommand::None, true},
    {{'W', true}, KeyCommand::None, true},
    {{'Q', true}, KeyCommand::None, true},
    {{'W', false, false, true}, KeyCommand::None, true},
    {{'Z', true, false, true}, KeyCommand::None, true},
    {{'S', true, false, true}, KeyCommand::None, true},
    {{'A', false, false, true}, KeyCommand::None, true},
    // A letter of no command types nothing on these windows anyway.
    {{'A'}, KeyCommand::None, false},
    // The menu: on the toolbar only.
    {{kVkF10, false, true, false, false, true}, KeyCommand::OpenMenu, true},
    {{kVkApps, false, false, false, false, true}, KeyCommand::OpenMenu, true},
    {{kVkApps, false, true, false, false, true}, KeyCommand::OpenMenu, true},
    {{kVkF10, false, true}, KeyCommand::None, false},
    {{kVkApps}, KeyCommand::None, false},
    {{kVkF10, false, false, false, false, true}, KeyCommand::None, false},
    {{kVkF10, true, true, false, false, true}, KeyCommand::None, false},
    {{kVkF10, false, true, true, false, true}, KeyCommand::None, false},
    {{kVkApps, false, false, false, true, true}, KeyCommand::None, true},
    // Esc ends the program and Alt+F4 closes: the dialog manager's.
    {{kVkEscape}, KeyCommand::None, false},
    {{0x73, false, false, true}, KeyCommand::None, false},
    {{kVkControl, true}, KeyCommand::None, false},
};

TEST(DecodeKey, EachPressCallsItsCommandOrNone) {
    for (const Row& row : kRows) {
        KeyPress press = ToKeyPress(row.press);
        const KeyBinding* key = DecodeKey(press);
        EXPECT_EQ(key ? key->command : KeyCommand::None, row.command) << row.press;
        EXPECT_EQ(KeepsKey(press), row.kept) << row.press;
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
        const KeyBinding* key = DecodeKey(ToKeyPress({c.key}));
        ASSERT_NE(key, nullptr) << char(c.key);
        ASSERT_EQ(key->command, KeyCommand::Colour) << char(c.key);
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
