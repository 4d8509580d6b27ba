// The values config.ini gives the global key and the laser's hold: any
// bytes read as a key the platform can take, or as the default, never as
// something between; a key's name reads back as the same key; and a hold
// is always within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawing/laser_fade.h"
#include "settings/config_rules.h"
#include "settings/hotkey_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    Hotkey key = ParseHotkey(value);
    if (key.on) {
        bool ctrlAlt = (key.modifiers & kHotkeyCtrl) && (key.modifiers & kHotkeyAlt);
        bool known = (key.virtualKey >= 'A' && key.virtualKey <= 'Z') ||
                     (key.virtualKey >= '0' && key.virtualKey <= '9') ||
                     (key.virtualKey >= kVkF1 && key.virtualKey < kVkF1 + 24);
        if (ctrlAlt || !known || (key.modifiers & ~(kHotkeyAlt | kHotkeyCtrl | kHotkeyShift))) {
            std::abort();
        }
        if (!(ParseHotkey(HotkeyName(key)) == key)) {
            std::abort();
        }
    }
    int hold = LaserHoldMs(value);
    if (hold < kShortestLaserHoldMs || hold > kLongestLaserHoldMs) {
        std::abort();
    }
    return 0;
}
