// The lParam of a key message as the keyboard makes it, so a key sent on to
// another program reads to it as one typed there.
#pragma once

#include <cstdint>

// Bits 0-15 repeat count, 16-23 scan code, 24 extended key, 30 the key was
// down before, 31 the key goes up.
constexpr uint32_t kKeyRepeatMask = 0xFFFF;
constexpr uint32_t kKeyExtended = 1u << 24;
constexpr uint32_t kKeyWasDown = 1u << 30;
constexpr uint32_t kKeyGoingUp = 1u << 31;

// A press (first or auto-repeat) or a release of one key, one message each,
// as Windows hands a key out: a repeat count of 1, and on a release the
// key down before and going up.
constexpr uint32_t KeyLParam(unsigned scanCode, bool extended, bool repeat, bool release) {
    uint32_t lParam = 1u | (static_cast<uint32_t>(scanCode & 0xFF) << 16);
    if (extended) {
        lParam |= kKeyExtended;
    }
    if (repeat || release) {
        lParam |= kKeyWasDown;
    }
    if (release) {
        lParam |= kKeyGoingUp;
    }
    return lParam;
}

// The release that ends a press made with `pressLParam`: the same key, scan
// code and flags.
constexpr uint32_t ReleaseOf(uint32_t pressLParam) {
    return (pressLParam & ~kKeyRepeatMask) | 1u | kKeyWasDown | kKeyGoingUp;
}
