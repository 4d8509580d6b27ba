// The one way into every command, declared below the windows that ask for
// commands and defined above those that carry them out, so that a button,
// a key and a menu item reach the same code without a window including
// another's.
#pragma once

#include <windows.h>

#include "state/command.h"

// The windows a command may act on; the toolbar is null where it could not
// be made.
struct CommandTarget {
    HWND overlay;
    HWND toolbar;
};

// Carries out the request on the windows given. Nothing thrown leaves it:
// a command that runs out of memory stops where it stands.
void RunCommand(const CommandTarget& target, const CommandRequest& request);
