#include "app/key_filter.h"

#include <imm.h>

#include <exception>
#include <optional>

#include "app/app_state.h"
#include "app/keys.h"
#include "capture/clipboard.h"
#include "overlay/undo.h"
#include "overlay/views.h"
#include "res/resource.h"
#include "toolbar/commands.h"
#include "toolbar/menu.h"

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

void RunKey(const KeyBinding& key, HWND overlay) {
    HWND toolbar = gApp.toolbar;
    switch (key.command) {
        case KeyCommand::Undo:
            UndoOnOverlay(overlay);
            break;
        case KeyCommand::Redo:
            RedoOnOverlay(overlay);
            break;
        case KeyCommand::Eraser:
            ToggleEraser(overlay);
            break;
        case KeyCommand::WhiteBoard:
            SwitchBoard(overlay, Board::White);
            break;
        case KeyCommand::BlackBoard:
            SwitchBoard(overlay, Board::Black);
            break;
        case KeyCommand::EraseAll:
            EraseAllOnOverlay(overlay);
            break;
        case KeyCommand::Colour:
            ChooseColour(toolbar, key.colourIndex);
            break;
        case KeyCommand::CopyToClipboard:
            CopyScreenToClipboard(toolbar);
            break;
        case KeyCommand::Capture:
            // The capture button's own command, its click included: the
            // sound tells a capture that shows nothing else was made.
            OnToolbarCommand(toolbar, IDC_BTN_CAPTURE);
            break;
        case KeyCommand::OpenMenu:
            OpenToolbarMenu(toolbar, std::nullopt);
            break;
        case KeyCommand::None:
            break;
    }
}

// Returns whether the key was kept from the dialog manager. A command that
// runs out of memory stops where it is; no exception leaves the hook.
bool FilterKey(const MSG& message, HWND overlay) {
    KeyPress press = {unsigned(message.wParam),
                      KeyHeld(VK_CONTROL),
                      KeyHeld(VK_SHIFT),
                      KeyHeld(VK_MENU),
                      (message.lParam & kKeyWasDown) != 0,
                      GetAncestor(message.hwnd, GA_ROOT) != overlay};
    if (const KeyBinding* key = DecodeKey(press)) {
        try {
            RunKey(*key, overlay);
        } catch (const std::exception&) {
        }
    }
    return KeepsKey(press);
}

// The dialog manager hands every message of the dialog loop here before it
// looks at it: a key it would take for itself is seen first, and one taken
// here never becomes a character.
LRESULT CALLBACK FilterDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && lParam) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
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

void TakeKeysWithoutInputMethod(HWND window) {
    // The children's flag is documented to cover the window itself too, but
    // Wine's imm32 takes only the children: the window is named on its own.
    ImmAssociateContextEx(window, nullptr, 0);
    ImmAssociateContextEx(window, nullptr, IACE_CHILDREN);
}
