#include <gtest/gtest.h>

#include <string>

#include "app/keys.h"
#include "res/resource.h"
#include "state/command.h"
#include "toolbar/faces.h"
#include "toolbar/menu_items.h"

namespace {

// The runner finds a command's row by its value: a row out of place would
// give a command another's click or shortcut.
TEST(CommandTable, EveryCommandHasItsOwnRow) {
    for (size_t i = 0; i < kCommands.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(kCommands[i].command), i);
    }
    EXPECT_EQ(kCommands.back().command, Command::ExportPictures);
}

// The menu shows a command's shortcut: it must be a key that does that very
// command, or the menu tells the user a key that does something else.
TEST(CommandTable, EveryShortcutIsAKeyOfItsCommand) {
    for (const CommandInfo& info : kCommands) {
        if (!info.shortcut) {
            continue;
        }
        bool found = false;
        for (const KeyBinding& key : kKeys) {
            found =
                found || (std::string(key.name) == info.shortcut && key.command == info.command);
        }
        EXPECT_TRUE(found) << info.shortcut;
    }
}

// A button, the key and the menu item of one act run one command, so they
// sound alike; the buttons click, and the close box waits for its click.
TEST(CommandTable, ButtonsAskForTheirCommands) {
    struct Case {
        int id;
        Command command;
        Click click;
    } cases[] = {
        {IDC_BTN_SETTINGS, Command::Settings, Click::Async},
        {IDC_BTN_CAPTURE, Command::Capture, Click::Async},
        {IDC_BTN_TOOL, Command::NextTool, Click::Async},
        {IDC_BTN_COLOUR, Command::NextColour, Click::Async},
        {IDC_BTN_CLEAR, Command::Clear, Click::Async},
        {kCloseBoxId, Command::Exit, Click::Wait},
        {1, Command::None, Click::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandOfButton(c.id), c.command) << c.id;
        EXPECT_EQ(InfoOf(CommandOfButton(c.id)).click, c.click) << c.id;
    }
}

TEST(CommandTable, MenuChoicesBecomeRequests) {
    struct Case {
        unsigned id;
        Command command;
        int colour;
    } cases[] = {
        {0, Command::None, 0},
        {ColourItemId(0), Command::ChooseColour, 0},
        {ColourItemId(kPaletteSize - 1), Command::ChooseColour, kPaletteSize - 1},
        {MenuItemId(kMenuItems[0]), Command::Eraser, 0},
        {MenuItemId(kMenuItems[1]), Command::Laser, 0},
        {MenuItemId(kMenuItems[7]), Command::PassThrough, 0},
        {MenuItemId(kMenuItems[15]), Command::RestoreLastLesson, 0},
        {MenuItemId(kMenuItems[16]), Command::SaveLesson, 0},
        {MenuItemId(kMenuItems[17]), Command::OpenLesson, 0},
        {MenuItemId(kMenuItems[18]), Command::ExportPictures, 0},
        {MenuItemId(kMenuItems[20]), Command::DrawOrWork, 0},
        // The colours item only opens its submenu; the note and the release
        // only tell.
        {MenuItemId(kMenuItems[6]), Command::None, 0},
        {MenuItemId(kMenuItems[21]), Command::None, 0},
        {MenuItemId(kMenuItems[22]), Command::None, 0},
    };
    for (const Case& c : cases) {
        CommandRequest request = RequestOfId(c.id);
        EXPECT_EQ(request.command, c.command) << c.id;
        EXPECT_EQ(request.colourIndex, c.colour) << c.id;
    }
}

}  // namespace
