// The global key that switches between drawing and working the desktop, as
// `hotkey=` in config.ini writes it: the way the guides write keys, such as
// Ctrl+Shift+F4.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The modifier bits as the platform's key registration takes them.
constexpr unsigned kHotkeyAlt = 0x1;
constexpr unsigned kHotkeyCtrl = 0x2;
constexpr unsigned kHotkeyShift = 0x4;

struct Hotkey {
    // False: no global key at all (`hotkey=0`).
    bool on = false;
    unsigned modifiers = 0;
    // The virtual-key code: a capital letter's or a digit's character
    // code, or 0x70 + n - 1 for Fn.
    unsigned virtualKey = 0;
};

constexpr bool operator==(const Hotkey& a, const Hotkey& b) {
    return a.on == b.on && a.modifiers == b.modifiers && a.virtualKey == b.virtualKey;
}

constexpr unsigned kVkF1 = 0x70;

// Ctrl+Shift+F4: left free by the office suites, the browsers, the slide
// shows and the Chinese input methods, and no key of Windows' own.
constexpr Hotkey kDefaultHotkey = {true, kHotkeyCtrl | kHotkeyShift, kVkF1 + 3};

// The key `hotkey=` names. "0" turns it off. Modifiers are Ctrl, Shift and
// Alt (any case, blanks around the parts allowed), the key a letter, a
// digit or F1 to F24. What cannot be read, or what would take a key from
// typing or from Windows, means the default: Ctrl with Alt (AltGr on many
// layouts), the Windows key, a letter or digit without Ctrl, Alt+F4,
// Shift+F10 and a bare F12, which the platform keeps for its debugger.
Hotkey ParseHotkey(std::string_view value);

// The key as the guides and the menu write it, such as "Ctrl+Shift+F4";
// empty when it is off.
std::string HotkeyName(const Hotkey& key);
