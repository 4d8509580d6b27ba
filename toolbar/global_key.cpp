#include "toolbar/global_key.h"

#include <commctrl.h>

#include <string>

#include "settings/config.h"
#include "settings/hotkey_rules.h"
#include "state/app_state.h"
#include "state/run_command.h"

namespace {

std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The balloon tip points at the middle of the toolbar's top edge, where the
// toolbar rests at the start.
void ShowKeyTakenNote(HWND toolbar, const std::string& keyName) {
    HWND note =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW,
                        nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_CLOSE,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, toolbar,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!note) {
        return;
    }
    std::wstring text = L"快捷键 " + Widened(keyName) +
                        L" 已被其他程序占用，现在不能用它切换绘画与穿透；其余功能照常。"
                        L"可在 config.ini 的 [config] 下用 hotkey= 另选，如 hotkey=Ctrl+Shift+F8。";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = toolbar;
    tool.uId = 1;
    tool.lpszText = text.data();
    SendMessageW(note, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(note, TTM_SETMAXTIPWIDTH, 0, MulDiv(320, gApp.dpi, 96));
    SendMessageW(note, TTM_SETTITLEW, TTI_WARNING, reinterpret_cast<LPARAM>(L"Zintora"));
    RECT window = {};
    GetWindowRect(toolbar, &window);
    SendMessageW(note, TTM_TRACKPOSITION, 0,
                 MAKELPARAM((window.left + window.right) / 2, window.top));
    SendMessageW(note, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    gApp.globalKey.note = note;
    SetTimer(toolbar, kKeyNoteTimer, kKeyNoteMs, nullptr);
}

}  // namespace

void RegisterGlobalKey(HWND toolbar) {
    GlobalKey& global = gApp.globalKey;
    Hotkey key = ParseHotkey(ReadSetting("config", "hotkey"));
    global.modifiers = key.modifiers;
    global.virtualKey = key.virtualKey;
    if (!key.on) {
        global.status = GlobalKeyStatus::Off;
        return;
    }
    if (RegisterHotKey(toolbar, kGlobalKeyId, key.modifiers | MOD_NOREPEAT, key.virtualKey)) {
        global.status = GlobalKeyStatus::Registered;
        return;
    }
    bool taken = GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
    global.status = taken ? GlobalKeyStatus::Taken : GlobalKeyStatus::Refused;
    if (taken && !global.takenTold) {
        global.takenTold = true;
        ShowKeyTakenNote(toolbar, HotkeyName(key));
    }
}

void UnregisterGlobalKey(HWND toolbar) {
    if (gApp.globalKey.status == GlobalKeyStatus::Registered) {
        UnregisterHotKey(toolbar, kGlobalKeyId);
    }
    CloseKeyNote(toolbar);
}

INT_PTR OnGlobalKey(HWND toolbar, WPARAM id) {
    if (id == kGlobalKeyId) {
        RunCommand({GetWindow(toolbar, GW_OWNER), toolbar}, {Command::DrawOrWork});
    }
    return 0;
}

void CloseKeyNote(HWND toolbar) {
    KillTimer(toolbar, kKeyNoteTimer);
    if (gApp.globalKey.note) {
        DestroyWindow(gApp.globalKey.note);
        gApp.globalKey.note = nullptr;
    }
}
