#include "overlay/forward_key.h"

#include "state/app_state.h"

HWND KeyWindowOf(HWND program) {
    if (!program || !IsWindow(program)) {
        return nullptr;
    }
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    // A thread keeps its own focus; one in the background may have none.
    // Only a focus inside the program's window is its: another top-level
    // window of the same thread is another program's face.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(program, nullptr), &thread) && thread.hwndFocus &&
        (thread.hwndFocus == program || IsChild(program, thread.hwndFocus))) {
        return thread.hwndFocus;
    }
    return program;
}

// Why a posted message: the keyboard's keys go to the foreground thread,
// and while the user draws that is ours. SendInput would only type into our
// own overlay again, and making the program beneath the foreground for the
// key would flash its window over the ink and race the user's next press.
// A key from the keyboard reaches a program as a WM_KEYDOWN and a
// WM_KEYUP that its message loop takes from its queue, runs through
// TranslateMessage and its accelerators and hands to its focus window. A
// posted key message enters that same queue and takes that same way, so a
// program that acts on the key's press (a slide show turns on the press)
// turns as if the key had been typed there, whether or not it is in the
// foreground. Posting returns at once, so a program that hangs cannot hold
// the overlay. What it does not reach: a program that reads the keyboard's
// state or raw input instead of its messages, and one of a higher integrity
// level (run as administrator), which Windows shields from our posts.
bool ForwardKeyPress(HWND program, WPARAM virtualKey, LPARAM lParam) {
    HWND window = KeyWindowOf(program);
    if (!window || !PostMessageA(window, WM_KEYDOWN, virtualKey, lParam)) {
        return false;
    }
    gApp.keySentTo = window;
    gApp.keySent = static_cast<unsigned>(virtualKey);
    return true;
}

// A program that saw the press and never the release may count the key as
// still held.
bool ForwardKeyRelease(WPARAM virtualKey, LPARAM lParam) {
    if (!gApp.keySentTo || gApp.keySent != virtualKey) {
        return false;
    }
    HWND window = gApp.keySentTo;
    gApp.keySentTo = nullptr;
    gApp.keySent = 0;
    return IsWindow(window) && PostMessageA(window, WM_KEYUP, virtualKey, lParam);
}
