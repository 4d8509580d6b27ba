#include "settings/hotkey_rules.h"

#include <vector>

namespace {

constexpr unsigned kVkF4 = kVkF1 + 3;
constexpr unsigned kVkF10 = kVkF1 + 9;
constexpr unsigned kVkF12 = kVkF1 + 11;
constexpr unsigned kVkF24 = kVkF1 + 23;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

// The key's code, or 0 where the part names none.
unsigned KeyOf(std::string_view part) {
    if (part.size() == 1) {
        char c = Upper(part[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return static_cast<unsigned>(c);
        }
        return 0;
    }
    if (part.size() > 3 || Upper(part[0]) != 'F') {
        return 0;
    }
    unsigned n = 0;
    for (char c : part.substr(1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n >= 1 && n <= 24 ? kVkF1 + n - 1 : 0;
}

bool IsFunctionKey(unsigned key) {
    return key >= kVkF1 && key <= kVkF24;
}

bool TakenFromOthers(const Hotkey& key) {
    unsigned mods = key.modifiers;
    if ((mods & kHotkeyCtrl) && (mods & kHotkeyAlt)) {
        return true;
    }
    if (!IsFunctionKey(key.virtualKey)) {
        // Alone or with Shift a letter types; with Alt it opens a menu.
        return !(mods & kHotkeyCtrl);
    }
    return (mods == kHotkeyAlt && key.virtualKey == kVkF4) ||
           (mods == kHotkeyShift && key.virtualKey == kVkF10) ||
           (mods == 0 && key.virtualKey == kVkF12);
}

std::string KeyName(unsigned key) {
    if (IsFunctionKey(key)) {
        return "F" + std::to_string(key - kVkF1 + 1);
    }
    return std::string(1, static_cast<char>(key));
}

}  // namespace

Hotkey ParseHotkey(std::string_view value) {
    std::string_view text = Trimmed(value);
    if (text == "0") {
        return {};
    }
    Hotkey key = {true, 0, 0};
    // Bounded: a few parts name a key, and a long line is no key at all.
    constexpr size_t kMostChars = 40;
    if (text.empty() || text.size() > kMostChars) {
        return kDefaultHotkey;
    }
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t plus = text.find('+', start);
        parts.push_back(Trimmed(text.substr(start, plus - start)));
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        unsigned bit = SameWord(parts[i], "Ctrl")    ? kHotkeyCtrl
                       : SameWord(parts[i], "Shift") ? kHotkeyShift
                       : SameWord(parts[i], "Alt")   ? kHotkeyAlt
                                                     : 0;
        if (bit == 0 || (key.modifiers & bit)) {
            return kDefaultHotkey;
        }
        key.modifiers |= bit;
    }
    key.virtualKey = KeyOf(parts.back());
    if (key.virtualKey == 0 || TakenFromOthers(key)) {
        return kDefaultHotkey;
    }
    return key;
}

std::string HotkeyName(const Hotkey& key) {
    if (!key.on) {
        return {};
    }
    std::string name;
    if (key.modifiers & kHotkeyCtrl) {
        name += "Ctrl+";
    }
    if (key.modifiers & kHotkeyShift) {
        name += "Shift+";
    }
    if (key.modifiers & kHotkeyAlt) {
        name += "Alt+";
    }
    return name + KeyName(key.virtualKey);
}
