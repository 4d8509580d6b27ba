// Another program holding a global key, as a program that registered it
// first does: this test program started again as a second process, since
// a key registered by one process is refused to every other.
#pragma once

#include <windows.h>

// The second process's part: registers the key, signals the named event
// `eventName`, and keeps the key until the named event `eventName` + "Go"
// is set or `ms` milliseconds have passed. Gives the process's exit code.
int HoldKey(UINT modifiers, UINT virtualKey, DWORD ms, const char* eventName);

// The first process's part: starts the holder and returns once it holds
// the key; the destructor lets it go and waits for it to end.
class KeyHolder {
public:
    KeyHolder(UINT modifiers, UINT virtualKey);
    ~KeyHolder();
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;

    bool holding() const { return holding_; }

private:
    PROCESS_INFORMATION process_ = {};
    HANDLE letGo_ = nullptr;
    bool holding_ = false;
};

// The command-line switch that makes the test program a holder.
constexpr char kHoldKeySwitch[] = "--hold-key";
