#include "app/key_filter.h"

#include "state/app_state.h"
#include "app/keys.h"
#include "overlay/forward_key.h"
#include "overlay/pass_through.h"
#include "state/run_command.h"

namespace {

// Set in a key message's lParam when the key was already down: an
// auto-repeat.
constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

bool KeyHeld(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The overlay is the one window of the program without an owner, and the
// toolbar is known by its handle: other windows the overlay owns, such as
// the input method's, are not it. The settings dialog and the folder
// browser sit further down and keep their keys for their text boxes.
HWND OverlayTakingKeysOf(HWND target) {
    HWND window = target ? GetAncestor(target, GA_ROOT) : nullptr;
    if (!window) {
        return nullptr;
    }
    HWND owner = GetWindow(window, GW_OWNER);
    if (window == gApp.toolbar) {
        return owner;
    }
    return owner ? nullptr : window;
}

// Tab chooses the ellipse for a press on the overlay and does nothing else
// there or on the toolbar: its press, its release and its character. The
// key's state still follows it, since the queue updates it as it hands the
// message out, before any filter.
bool IsTabKeyMessage(const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
            message.message == WM_CHAR) &&
           message.wParam == VK_TAB;
}

// F10, and any key with Alt, comes as a system key.
bool IsKeyPress(const MSG& message) {
    return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

// Returns whether the key was kept from the dialog manager.
bool FilterKey(const MSG& message, HWND overlay) {
    KeyPress press = {unsigned(message.wParam),
                      KeyHeld(VK_CONTROL),
                      KeyHeld(VK_SHIFT),
                      KeyHeld(VK_MENU),
                      (message.lParam & kKeyWasDown) != 0,
                      GetAncestor(message.hwnd, GA_ROOT) != overlay,
                      PassThroughIsOn()};
    if (const KeyBinding* key = DecodeKey(press)) {
        CommandRequest request = {key->command, key->colourIndex};
        request.repeat = press.repeat;
        request.virtualKey = press.virtualKey;
        request.keyLParam = static_cast<uint32_t>(message.lParam);
        RunCommand({overlay, gApp.toolbar}, request);
    }
    return KeepsKey(press);
}

// The dialog manager hands every message of the dialog loop here before it
// looks at it: a key it would take for itself is seen first, and one taken
// here never becomes a character.
LRESULT CALLBACK FilterDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && lParam) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        // The release of a page key sent on to the program beneath follows
        // it there; here it does nothing.
        if (message.message == WM_KEYUP && gApp.keySentTo) {
            ForwardKeyRelease(message.wParam, message.lParam);
        }
        // Every mouse move passes here: only keys look for the windows.
        bool tab = IsTabKeyMessage(message);
        HWND overlay = tab || IsKeyPress(message) ? OverlayTakingKeysOf(message.hwnd) : nullptr;
        if (overlay && (tab || FilterKey(message, overlay))) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

KeyFilter::KeyFilter()
    : hook_(SetWindowsHookExA(WH_MSGFILTER, FilterDialogMessage, nullptr, GetCurrentThreadId())) {}

KeyFilter::~KeyFilter() {
    if (hook_) {
        UnhookWindowsHookEx(hook_);
    }
}
