// Which keys take the last action back or do it again.
#pragma once

enum class HistoryKey { None, Undo, Redo };

// The virtual-key code of a letter key is its capital's character code.
constexpr unsigned kVirtualKeyY = 'Y';
constexpr unsigned kVirtualKeyZ = 'Z';

// Ctrl+Z takes back; Ctrl+Y and Ctrl+Shift+Z do again. Ctrl with Alt is
// AltGr on many layouts, which types characters of its own, so nothing.
constexpr HistoryKey DecodeHistoryKey(unsigned virtualKey, bool ctrl, bool shift, bool alt) {
    if (!ctrl || alt) {
        return HistoryKey::None;
    }
    if (virtualKey == kVirtualKeyZ) {
        return shift ? HistoryKey::Redo : HistoryKey::Undo;
    }
    if (virtualKey == kVirtualKeyY && !shift) {
        return HistoryKey::Redo;
    }
    return HistoryKey::None;
}
