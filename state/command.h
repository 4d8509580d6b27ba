// Every act a user can ask for, whichever way it is asked: a button, a key
// or the menu. Each way in maps its input to one of these and hands it to
// the one runner, so the same act does the same thing, sound included.
#pragma once

#include <array>
#include <cstdint>

enum class Command : uint8_t {
    None,
    Clear,
    NextColour,
    ChooseColour,
    NextTool,
    Capture,
    Settings,
    Exit,
    Undo,
    Redo,
    Eraser,
    WhiteBoard,
    BlackBoard,
    EraseAll,
    PassThrough,
    CopyToClipboard,
    PreviousPage,
    NextPage,
    NewPage,
    OpenMenu,
    RestoreLastLesson,
    Laser,
    DrawOrWork,
    SaveLesson,
    OpenLesson,
    ExportPictures,
};

// The click a command plays as it starts. The exit waits for it, or the
// process would end before it is heard.
enum class Click : uint8_t { None, Async, Wait };

struct CommandInfo {
    Command command;
    Click click;
    // What the user guides call its key, shown beside its menu item; null
    // where no key asks for it.
    const char* shortcut;
};

// In the enumeration's order. The toolbar's five buttons and its close box
// click, as they always have; Ctrl+S is the capture button's command and
// clicks with it.
constexpr auto kCommands = std::to_array<CommandInfo>({
    {Command::None, Click::None, nullptr},
    {Command::Clear, Click::Async, nullptr},
    {Command::NextColour, Click::Async, nullptr},
    {Command::ChooseColour, Click::None, nullptr},
    {Command::NextTool, Click::Async, nullptr},
    {Command::Capture, Click::Async, "Ctrl+S"},
    {Command::Settings, Click::Async, nullptr},
    {Command::Exit, Click::Wait, nullptr},
    {Command::Undo, Click::None, "Ctrl+Z"},
    {Command::Redo, Click::None, "Ctrl+Y"},
    {Command::Eraser, Click::None, "X"},
    {Command::WhiteBoard, Click::None, "W"},
    {Command::BlackBoard, Click::None, "K"},
    {Command::EraseAll, Click::None, "E"},
    {Command::PassThrough, Click::None, nullptr},
    {Command::CopyToClipboard, Click::None, "Ctrl+C"},
    {Command::PreviousPage, Click::None, "PgUp"},
    {Command::NextPage, Click::None, "PgDn"},
    {Command::NewPage, Click::None, "Ctrl+N"},
    {Command::OpenMenu, Click::None, "Shift+F10"},
    {Command::RestoreLastLesson, Click::None, nullptr},
    {Command::Laser, Click::None, "L"},
    // The global key: its name is config.ini's, shown by the menu itself.
    {Command::DrawOrWork, Click::None, nullptr},
    {Command::SaveLesson, Click::None, nullptr},
    {Command::OpenLesson, Click::None, nullptr},
    {Command::ExportPictures, Click::None, nullptr},
});

constexpr const CommandInfo& InfoOf(Command command) {
    return kCommands[static_cast<size_t>(command)];
}

// One request: the command, and what the few that take more need.
struct CommandRequest {
    Command command = Command::None;
    // ChooseColour: the palette entry.
    int colourIndex = 0;
    // OpenMenu: opened at this screen point when given (a right click),
    // else at the toolbar (a key).
    bool atPoint = false;
    int x = 0;
    int y = 0;
    // NextPage: a held key's repeat, which walks the pages there are and
    // makes no new one.
    bool repeat = false;
    // The page keys: the key's virtual key and its key message's lParam as
    // the keyboard made them, for the program beneath; 0 from the menu.
    unsigned virtualKey = 0;
    uint32_t keyLParam = 0;
};
