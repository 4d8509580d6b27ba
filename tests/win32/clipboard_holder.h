// Another program holding the clipboard open for a while, as clipboard
// history, a remote desktop or an office suite does right after each
// change: this test program started again as a second process, since the
// clipboard is shared between processes and opened by one at a time.
#pragma once

#include <windows.h>

// The second process's part: opens the clipboard on a window of its own,
// signals the named event, keeps it open for `ms` milliseconds and closes
// it. Gives the process's exit code.
int HoldClipboard(DWORD ms, const char* eventName);

// The first process's part: starts the holder and returns once it has the
// clipboard open; the destructor waits for it to let go and end.
class ClipboardHolder {
public:
    explicit ClipboardHolder(DWORD ms);
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    bool holding() const { return holding_; }

private:
    PROCESS_INFORMATION process_ = {};
    bool holding_ = false;
};

// The command-line switch that makes the test program a holder.
constexpr char kHoldClipboardSwitch[] = "--hold-clipboard";
