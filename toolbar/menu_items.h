// What the toolbar's menu holds, in its order, and what each item shows.
#pragma once

#include <array>
#include <cstdint>

#include "app/keys.h"
#include "app/palette.h"

enum class MenuAction : uint8_t {
    Eraser,
    WhiteBoard,
    BlackBoard,
    EraseAll,
    Separator,
    Colours,
    PassThrough,
    CopyToClipboard,
};

struct MenuItem {
    MenuAction action;
    // UTF-16, with "&" before its access key; null for the separator.
    const char16_t* text;
    // The key whose name shows after the text; None where no key does it.
    KeyCommand key;
};

constexpr std::array<MenuItem, 8> kMenuItems = {{
    {MenuAction::Eraser, u"橡皮擦(&X)", KeyCommand::Eraser},
    {MenuAction::WhiteBoard, u"白板(&W)", KeyCommand::WhiteBoard},
    {MenuAction::BlackBoard, u"黑板(&K)", KeyCommand::BlackBoard},
    {MenuAction::EraseAll, u"全部擦除(&E)", KeyCommand::EraseAll},
    {MenuAction::Separator, nullptr, KeyCommand::None},
    {MenuAction::Colours, u"颜色(&L)", KeyCommand::None},
    {MenuAction::PassThrough, u"鼠标穿透(&P)", KeyCommand::None},
    {MenuAction::CopyToClipboard, u"复制到剪贴板(&C)", KeyCommand::CopyToClipboard},
}};

// Command identifiers: 0 is "nothing chosen", so every item's is above it.
constexpr unsigned MenuItemId(MenuAction action) {
    return static_cast<unsigned>(action) + 1;
}
constexpr unsigned kFirstColourId = 0x100;
constexpr unsigned ColourItemId(int colourIndex) {
    return kFirstColourId + static_cast<unsigned>(colourIndex);
}
// The palette entry a chosen identifier names, or -1.
constexpr int ColourIndexOfId(unsigned id) {
    return id >= kFirstColourId && id < kFirstColourId + kPaletteSize
               ? static_cast<int>(id - kFirstColourId)
               : -1;
}
// The item a chosen identifier names, or null (a colour, or nothing).
constexpr const MenuItem* MenuItemOfId(unsigned id) {
    for (const MenuItem& item : kMenuItems) {
        if (item.action != MenuAction::Separator && MenuItemId(item.action) == id) {
            return &item;
        }
    }
    return nullptr;
}

// The character after the single "&", in upper case; 0 where none.
constexpr char16_t AccessKey(const char16_t* text) {
    for (; text && *text; ++text) {
        if (text[0] == u'&' && text[1] != 0) {
            char16_t c = text[1];
            return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        }
    }
    return 0;
}

// The shortcut column: what the user guides call the first key bound to the
// command, or null.
constexpr const char* ShortcutName(KeyCommand command) {
    if (command == KeyCommand::None) {
        return nullptr;
    }
    for (const KeyBinding& key : kKeys) {
        if (key.command == command) {
            return key.name;
        }
    }
    return nullptr;
}

// The colours as a grid of swatches big enough for a finger, in palette
// order down each column: the hue turns 60 degrees from one column to the
// next.
constexpr int kColoursPerColumn = 5;
constexpr int kColourItemSize = 36;  // px at 96 DPI, square
constexpr int kColourSwatchInset = 5;
constexpr bool StartsColourColumn(int colourIndex) {
    return colourIndex > 0 && colourIndex % kColoursPerColumn == 0;
}

// What the menu reads at its opening.
struct MenuFacts {
    bool eraserIsTool;
    bool whiteBoard;
    bool blackBoard;
    bool passThrough;
    bool overlayShown;
};

struct MenuItemState {
    bool checked;
    bool greyed;
};

// Passing through an opaque board would hide the program the clicks reach,
// and a hidden overlay has no ink to keep: pass-through is for neither.
constexpr MenuItemState StateOf(MenuAction action, const MenuFacts& facts) {
    switch (action) {
        case MenuAction::Eraser:
            return {facts.eraserIsTool, false};
        case MenuAction::WhiteBoard:
            return {facts.whiteBoard, false};
        case MenuAction::BlackBoard:
            return {facts.blackBoard, false};
        case MenuAction::PassThrough:
            return {facts.passThrough, facts.whiteBoard || facts.blackBoard || !facts.overlayShown};
        default:
            return {false, false};
    }
}
