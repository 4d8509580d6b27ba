// What the toolbar's menu holds, in its order, and what each item shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "drawing/page_text.h"
#include "drawing/palette.h"
#include "state/command.h"

// The separator is no command; the colours item opens a submenu of
// swatches, each choosing its colour; the page number is a greyed line
// that reads "第 2 / 5 页", made when the menu opens. The global key's item
// shows the key config.ini names, or that it is taken; the note under it,
// shown only then, tells how to choose another. The release line is
// greyed, last.
enum class MenuItemKind : uint8_t {
    Command,
    Separator,
    Colours,
    PageNumber,
    GlobalKey,
    KeyNote,
    Release
};

struct MenuItem {
    MenuItemKind kind;
    Command command;
    // UTF-16, with "&" before its access key; null for the separator.
    const char16_t* text;
};

constexpr std::array<MenuItem, 23> kMenuItems = {{
    {MenuItemKind::Command, Command::Eraser, u"橡皮擦(&X)"},
    {MenuItemKind::Command, Command::Laser, u"激光笔(&J)"},
    {MenuItemKind::Command, Command::WhiteBoard, u"白板(&W)"},
    {MenuItemKind::Command, Command::BlackBoard, u"黑板(&K)"},
    {MenuItemKind::Command, Command::EraseAll, u"全部擦除(&E)"},
    {MenuItemKind::Separator, Command::None, nullptr},
    {MenuItemKind::Colours, Command::ChooseColour, u"颜色(&L)"},
    {MenuItemKind::Command, Command::PassThrough, u"鼠标穿透(&P)"},
    {MenuItemKind::Command, Command::CopyToClipboard, u"复制到剪贴板(&C)"},
    {MenuItemKind::Separator, Command::None, nullptr},
    {MenuItemKind::Command, Command::PreviousPage, u"上一页(&U)"},
    {MenuItemKind::Command, Command::NextPage, u"下一页(&D)"},
    {MenuItemKind::Command, Command::NewPage, u"新建页(&N)"},
    {MenuItemKind::PageNumber, Command::None, nullptr},
    {MenuItemKind::Separator, Command::None, nullptr},
    {MenuItemKind::Command, Command::RestoreLastLesson, u"恢复上次的墨迹(&R)"},
    {MenuItemKind::Command, Command::SaveLesson, u"保存墨迹…(&S)"},
    {MenuItemKind::Command, Command::OpenLesson, u"打开墨迹…(&O)"},
    {MenuItemKind::Command, Command::ExportPictures, u"导出图片…(&I)"},
    {MenuItemKind::Separator, Command::None, nullptr},
    {MenuItemKind::GlobalKey, Command::DrawOrWork, u"绘画与穿透切换(&H)"},
    {MenuItemKind::KeyNote, Command::None,
     u"请在 config.ini 的 [config] 下用 hotkey= 另选快捷键，如 hotkey=Ctrl+Shift+F8"},
    {MenuItemKind::Release, Command::None, u"Zintora 版本 "},
}};

// What the global key's item says beside its text: the key while it works;
// that it is taken by another program, or could not be had; nothing when
// config.ini turns it off.
constexpr const char16_t* kGlobalKeyTaken = u"已被其他程序占用";
constexpr const char16_t* kGlobalKeyRefused = u"无法使用";

// Command identifiers: 0 is "nothing chosen", so every item's is above it;
// the separator and the lines that only tell something have none.
constexpr bool OnlyTells(const MenuItem& item) {
    return item.kind == MenuItemKind::Separator || item.kind == MenuItemKind::PageNumber ||
           item.kind == MenuItemKind::KeyNote || item.kind == MenuItemKind::Release;
}
constexpr unsigned MenuItemId(const MenuItem& item) {
    return OnlyTells(item) ? 0 : static_cast<unsigned>(item.command);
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
        if (id != 0 && MenuItemId(item) == id) {
            return &item;
        }
    }
    return nullptr;
}

// What choosing the identifier asks for: an item's command, or a swatch's
// colour; None for nothing chosen.
constexpr CommandRequest RequestOfId(unsigned id) {
    int colour = ColourIndexOfId(id);
    if (colour >= 0) {
        return {Command::ChooseColour, colour};
    }
    // The submenu's parent is never chosen itself.
    const MenuItem* item = MenuItemOfId(id);
    return {item && (item->kind == MenuItemKind::Command || item->kind == MenuItemKind::GlobalKey)
                ? item->command
                : Command::None};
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

// The shortcut column: what the user guides call the command's key, or null.
constexpr const char* ShortcutName(Command command) {
    return InfoOf(command).shortcut;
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

// What a screen reader says for each swatch, in palette order: the common
// name of the hue nearest it, the six pure hues by their plain names, so a
// user who cannot see the grid still knows which colour each one draws.
constexpr std::array<const char16_t*, kPaletteSize> kColourNames = {{
    u"红色", u"绯红", u"玫瑰红", u"桃红", u"紫红",  //
    u"品红", u"亮紫", u"紫色",   u"蓝紫", u"靛蓝",  //
    u"蓝色", u"宝蓝", u"蔚蓝",   u"天蓝", u"青蓝",  //
    u"青色", u"青绿", u"春绿",   u"翠绿", u"鲜绿",  //
    u"绿色", u"亮绿", u"嫩绿",   u"草绿", u"黄绿",  //
    u"黄色", u"金黄", u"橙色",   u"深橙", u"橙红",  //
}};

// What the menu reads at its opening.
struct MenuFacts {
    bool eraserIsTool;
    bool whiteBoard;
    bool blackBoard;
    bool passThrough;
    bool overlayShown;
    // The shown view's page, from 0, and how many it has.
    size_t pageIndex = 0;
    size_t pageCount = 1;
    bool laserIsTool = false;
};

// The page number's line: "第 2 / 5 页".
struct PageNumberLine {
    char16_t text[32] = {};
};
constexpr PageNumberLine PageNumberLineOf(const MenuFacts& facts) {
    PageNumberLine out;
    size_t n = 0;
    PageText number = PageNumberText(facts.pageIndex, facts.pageCount);
    out.text[n++] = u'第';
    out.text[n++] = u' ';
    for (const char16_t* c = number.text; *c; ++c) {
        out.text[n++] = *c;
    }
    out.text[n++] = u' ';
    out.text[n++] = u'页';
    return out;
}

struct MenuItemState {
    bool checked;
    bool greyed;
};

// Passing through an opaque board would hide the program the clicks reach,
// and a hidden overlay has no ink to keep: pass-through is for neither.
constexpr MenuItemState StateOf(Command command, const MenuFacts& facts) {
    switch (command) {
        case Command::Eraser:
            return {facts.eraserIsTool, false};
        case Command::Laser:
            return {facts.laserIsTool, false};
        case Command::WhiteBoard:
            return {facts.whiteBoard, false};
        case Command::BlackBoard:
            return {facts.blackBoard, false};
        case Command::PassThrough:
            return {facts.passThrough, facts.whiteBoard || facts.blackBoard || !facts.overlayShown};
        case Command::PreviousPage:
            return {false, facts.pageIndex == 0};
        default:
            return {false, false};
    }
}
