#include <gtest/gtest.h>

#include <set>
#include <string>

#include "toolbar/menu_items.h"

namespace {

std::u16string Text(const MenuItem& item) {
    return item.text ? std::u16string(item.text) : std::u16string(u"-");
}

// Order, texts and access keys are what users and their guides rely on;
// the shortcut column comes from the key table, so a key moved there moves
// here.
TEST(MenuItems, HoldTheirOrderAccessKeysAndShortcuts) {
    struct Row {
        std::u16string text;
        char16_t accessKey;
        const char* shortcut;
    } rows[] = {
        {u"橡皮擦(&X)", u'X', "X"},
        {u"激光笔(&J)", u'J', "L"},
        {u"白板(&W)", u'W', "W"},
        {u"黑板(&K)", u'K', "K"},
        {u"全部擦除(&E)", u'E', "E"},
        {u"-", 0, nullptr},
        {u"颜色(&L)", u'L', nullptr},
        {u"鼠标穿透(&P)", u'P', nullptr},
        {u"复制到剪贴板(&C)", u'C', "Ctrl+C"},
        {u"-", 0, nullptr},
        {u"上一页(&U)", u'U', "PgUp"},
        {u"下一页(&D)", u'D', "PgDn"},
        {u"新建页(&N)", u'N', "Ctrl+N"},
        {u"-", 0, nullptr},
        {u"-", 0, nullptr},
        {u"恢复上次的墨迹(&R)", u'R', nullptr},
        {u"保存墨迹…(&S)", u'S', nullptr},
        {u"打开墨迹…(&O)", u'O', nullptr},
        {u"导出图片…(&I)", u'I', nullptr},
        {u"-", 0, nullptr},
        {u"绘画与穿透切换(&H)", u'H', nullptr},
        {u"请在 config.ini 的 [config] 下用 hotkey= 另选快捷键，如 hotkey=Ctrl+Shift+F8", 0,
         nullptr},
        {u"Zintora 版本 ", 0, nullptr},
    };
    ASSERT_EQ(std::size(rows), kMenuItems.size());
    for (size_t i = 0; i < kMenuItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Text(kMenuItems[i]) == rows[i].text);
        EXPECT_EQ(AccessKey(kMenuItems[i].text), rows[i].accessKey);
        const char* shortcut = ShortcutName(kMenuItems[i].command);
        EXPECT_EQ(std::string(shortcut ? shortcut : "-"),
                  std::string(rows[i].shortcut ? rows[i].shortcut : "-"));
    }
}

TEST(MenuItems, AccessKeysAreDistinctAndIdentifiersNameTheirItems) {
    for (size_t i = 0; i < kMenuItems.size(); ++i) {
        const MenuItem& item = kMenuItems[i];
        if (OnlyTells(item)) {
            EXPECT_EQ(MenuItemId(item), 0u);
            EXPECT_EQ(MenuItemOfId(MenuItemId(item)), nullptr);
            continue;
        }
        EXPECT_EQ(MenuItemOfId(MenuItemId(item)), &item) << i;
        EXPECT_NE(MenuItemId(item), 0u);
        EXPECT_EQ(ColourIndexOfId(MenuItemId(item)), -1);
        for (size_t j = i + 1; j < kMenuItems.size(); ++j) {
            if (kMenuItems[j].text && AccessKey(item.text) != 0) {
                EXPECT_NE(AccessKey(item.text), AccessKey(kMenuItems[j].text)) << i << "," << j;
            }
        }
    }
    EXPECT_EQ(MenuItemOfId(0), nullptr);
    struct Case {
        unsigned id;
        int colour;
    } colours[] = {{ColourItemId(0), 0},
                   {ColourItemId(kPaletteSize - 1), kPaletteSize - 1},
                   {ColourItemId(kPaletteSize), -1},
                   {kFirstColourId - 1, -1},
                   {0, -1}};
    for (const Case& c : colours) {
        EXPECT_EQ(ColourIndexOfId(c.id), c.colour) << c.id;
        if (c.colour >= 0) {
            EXPECT_EQ(MenuItemOfId(c.id), nullptr);
        }
    }
}

TEST(MenuItems, ShowTheStateOfTheDrawing) {
    constexpr MenuFacts kPlain{false, false, false, false, true};
    struct Case {
        const char* what;
        MenuFacts facts;
        Command command;
        MenuItemState state;
    } cases[] = {
        {"drawing tool", kPlain, Command::Eraser, {false, false}},
        {"laser", {false, false, false, false, true, 0, 1, true}, Command::Laser, {true, false}},
        {"laser, eraser item",
         {false, false, false, false, true, 0, 1, true},
         Command::Eraser,
         {false, false}},
        {"drawing tool, laser item", kPlain, Command::Laser, {false, false}},
        {"eraser", {true, false, false, false, true}, Command::Eraser, {true, false}},
        {"white board", {false, true, false, false, true}, Command::WhiteBoard, {true, false}},
        {"white board, black item",
         {false, true, false, false, true},
         Command::BlackBoard,
         {false, false}},
        {"black board", {false, false, true, false, true}, Command::BlackBoard, {true, false}},
        {"desktop view", kPlain, Command::WhiteBoard, {false, false}},
        {"pass-through off", kPlain, Command::PassThrough, {false, false}},
        {"pass-through on", {false, false, false, true, true}, Command::PassThrough, {true, false}},
        {"pass-through on a board",
         {false, true, false, false, true},
         Command::PassThrough,
         {false, true}},
        {"pass-through on the black board",
         {false, false, true, false, true},
         Command::PassThrough,
         {false, true}},
        {"pass-through, overlay hidden",
         {false, false, false, false, false},
         Command::PassThrough,
         {false, true}},
        {"pass-through with the eraser",
         {true, false, false, false, true},
         Command::PassThrough,
         {false, false}},
        {"erase all", {true, true, false, true, true}, Command::EraseAll, {false, false}},
        {"colours", {true, true, false, true, false}, Command::ChooseColour, {false, false}},
        {"copy", {true, true, false, true, false}, Command::CopyToClipboard, {false, false}},
        {"previous on the first page", kPlain, Command::PreviousPage, {false, true}},
        {"previous on the second page",
         {false, true, false, false, true, 1, 2},
         Command::PreviousPage,
         {false, false}},
        {"next on the last page makes one", kPlain, Command::NextPage, {false, false}},
        {"a new page", kPlain, Command::NewPage, {false, false}},
    };
    for (const Case& c : cases) {
        MenuItemState state = StateOf(c.command, c.facts);
        EXPECT_EQ(state.checked, c.state.checked) << c.what;
        EXPECT_EQ(state.greyed, c.state.greyed) << c.what;
    }
}

// The page number's line reads as the number on the screen does, with
// more digits than a lesson has pages too.
TEST(MenuItems, ThePageNumberLineReadsTheShownPageOfHowMany) {
    struct Case {
        size_t index;
        size_t count;
        const char16_t* line;
    } cases[] = {
        {0, 1, u"第 1 / 1 页"},
        {1, 5, u"第 2 / 5 页"},
        {998, 999, u"第 999 / 999 页"},
        {9, 10, u"第 10 / 10 页"},
    };
    for (const Case& c : cases) {
        MenuFacts facts = {false, false, false, false, true, c.index, c.count};
        EXPECT_TRUE(std::u16string(PageNumberLineOf(facts).text) == c.line) << c.index;
        EXPECT_TRUE(std::u16string(PageNumberText(c.index, c.count).text) ==
                    std::u16string(c.line).substr(2, std::u16string(c.line).size() - 4));
    }
}

// A screen reader reads each swatch by its name: one for every palette
// entry, none empty, no two alike, and the pure hues by their plain names.
TEST(MenuItems, NameEachColourOnce) {
    std::set<std::u16string> seen;
    for (const char16_t* name : kColourNames) {
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(std::u16string(name).empty());
        EXPECT_TRUE(seen.insert(name).second) << "a name used twice";
    }
    EXPECT_EQ(seen.size(), size_t(kPaletteSize));
    struct Pure {
        int index;
        const char16_t* name;
    } pure[] = {{0, u"红色"},  {5, u"品红"},  {10, u"蓝色"},
                {15, u"青色"}, {20, u"绿色"}, {25, u"黄色"}};
    for (const Pure& p : pure) {
        SCOPED_TRACE(p.index);
        EXPECT_TRUE(std::u16string(kColourNames[size_t(p.index)]) == p.name);
    }
}

}  // namespace
