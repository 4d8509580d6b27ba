#include "settings/hotkey_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kCtrlShift = kHotkeyCtrl | kHotkeyShift;

constexpr Hotkey Key(unsigned modifiers, unsigned virtualKey) {
    return {true, modifiers, virtualKey};
}

TEST(ParseHotkey, ReadsKeysAsTheGuidesWriteThem) {
    struct Case {
        const char* value;
        Hotkey key;
    } cases[] = {
        {"Ctrl+Shift+F8", Key(kCtrlShift, kVkF1 + 7)},
        {"ctrl+shift+f8", Key(kCtrlShift, kVkF1 + 7)},
        {" Shift + Ctrl + F8 ", Key(kCtrlShift, kVkF1 + 7)},
        {"Ctrl+Shift+Q", Key(kCtrlShift, 'Q')},
        {"Ctrl+q", Key(kHotkeyCtrl, 'Q')},
        {"Ctrl+9", Key(kHotkeyCtrl, '9')},
        {"Alt+Shift+F2", Key(kHotkeyAlt | kHotkeyShift, kVkF1 + 1)},
        {"F9", Key(0, kVkF1 + 8)},
        {"Shift+F24", Key(kHotkeyShift, kVkF1 + 23)},
        {"Ctrl+F12", Key(kHotkeyCtrl, kVkF1 + 11)},
        {"0", Hotkey{}},
        {" 0 ", Hotkey{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHotkey(c.value), c.key) << '"' << c.value << '"';
    }
}

// Unreadable, or a key that belongs to typing, to AltGr or to Windows: the
// default, never nothing.
TEST(ParseHotkey, AnythingElseMeansTheDefault) {
    const char* values[] = {
        "",
        "  ",
        "Ctrl+Alt+F8",
        "Alt+Ctrl+P",
        "Win+F8",
        "Ctrl+Win+F8",
        "Q",
        "Shift+Q",
        "Alt+Q",
        "Alt+F4",
        "Shift+F10",
        "F12",
        "Ctrl+F25",
        "Ctrl+F0",
        "Ctrl+",
        "+F8",
        "Ctrl+Ctrl+F8",
        "Ctrl+Shift",
        "Ctrl+Space",
        "Ctrl+Shift+全",
        "Ctrl++F8",
        "F8 F9",
        "00",
        "Ctrl+F123",
        "Ctrl+Shift+Ctrl+Shift+Ctrl+Shift+Ctrl+Shift+F8",
    };
    for (const char* value : values) {
        EXPECT_EQ(ParseHotkey(value), kDefaultHotkey) << '"' << value << '"';
    }
}

TEST(HotkeyName, WritesTheKeyAsTheReadmeDoesAndReadsBackTheSame) {
    EXPECT_EQ(HotkeyName(kDefaultHotkey), "Ctrl+Shift+F4");
    EXPECT_EQ(HotkeyName(Key(kHotkeyAlt | kHotkeyShift, kVkF1 + 1)), "Shift+Alt+F2");
    EXPECT_EQ(HotkeyName(Key(kHotkeyCtrl, '7')), "Ctrl+7");
    EXPECT_EQ(HotkeyName(Hotkey{}), "");
    for (const char* value : {"ctrl+shift+f4", "shift+alt+f2", "ctrl+7", "F9", "Ctrl+F24"}) {
        Hotkey key = ParseHotkey(value);
        EXPECT_EQ(ParseHotkey(HotkeyName(key)), key) << value;
    }
}

}  // namespace
