#include "settings/settings_dialog.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "base/folder_browser.h"
#include "state/app_state.h"
#include "res/resource.h"
#include "settings/config.h"
#include "settings/config_rules.h"
#include "settings/credit_area.h"

namespace {

void CheckWhenOn(HWND dialog, int boxId, const char* key) {
    if (SettingIsOn(key)) {
        SendDlgItemMessageA(dialog, boxId, BM_CLICK, 0, 0);
    }
}

const char* CheckedValue(HWND dialog, int boxId) {
    return SendDlgItemMessageA(dialog, boxId, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
}

// The cursor position is read rather than the message's point so the test
// is the same for moves and presses, whichever window they came through.
// The picture's control has the picture's size and moves with the dialog
// units, so the area follows it at every DPI.
bool CursorInCreditArea(HWND dialog) {
    RECT picture = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, IDC_CREDIT), &picture);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&picture), 2);
    POINT point = {0, 0};
    GetCursorPos(&point);
    ScreenToClient(dialog, &point);
    ClientRect area =
        CreditArea({picture.left, picture.top, picture.right, picture.bottom}, gApp.dpi);
    return InCreditArea(area, point.x, point.y);
}

INT_PTR OnInitDialog(HWND dialog) {
    HBITMAP credit = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_CREDIT));
    // The control loaded its own copy from the template; it does not free
    // what it is handed or what it gives back, so the dialog frees both.
    auto previous = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(
        dialog, IDC_CREDIT, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(credit)));
    if (previous && previous != credit) {
        DeleteObject(previous);
    }
    SetDlgItemTextA(dialog, IDC_SAVE_PATH, ReadWholeSetting("config", "path").c_str());
    CheckWhenOn(dialog, IDC_AUTOSAVE, "autosave");
    CheckWhenOn(dialog, IDC_QUITSAVE, "quitsave");
    return 1;
}

// Storing a folder that the code page cannot hold, or one longer than a
// reader takes, would send the captures somewhere else or nowhere; the box
// keeps what it had, config.ini stays as it was, and the user learns why.
void RefuseFolder(HWND dialog, const wchar_t* why) {
    MessageBoxW(dialog, why, L"软件设置", MB_OK | MB_ICONWARNING);
}

// The folder as config.ini will hold it, or nothing once the user has been
// told why it cannot be stored whole.
std::optional<std::string> StorableFolder(HWND dialog, const std::wstring& folder) {
    std::optional<std::string> stored = PathInAnsiCodePage(folder);
    if (!stored) {
        RefuseFolder(dialog,
                     L"无法使用这个文件夹：它的名称含有本系统的语言设置无法保存的字符。"
                     L"请选择其他文件夹。");
        return std::nullopt;
    }
    if (stored->size() > kMaxPathSettingBytes) {
        RefuseFolder(dialog,
                     L"无法使用这个文件夹：它的路径太长，超过了可以保存的 255 个字节。"
                     L"请选择路径较短的文件夹。");
        return std::nullopt;
    }
    return stored;
}

// The box's whole text, read wide so that nothing is cut before it is
// checked.
std::wstring FolderBoxText(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_SAVE_PATH);
    int length = std::max(GetWindowTextLengthW(box), 0);
    std::wstring text(size_t(length) + 1, L'\0');
    int copied = GetWindowTextW(box, text.data(), length + 1);
    text.resize(size_t(std::clamp(copied, 0, length)));
    return text;
}

void OnOk(HWND dialog) {
    std::wstring folder = FolderBoxText(dialog);
    // An empty box leaves the stored folder as it was.
    if (!folder.empty()) {
        std::optional<std::string> stored = StorableFolder(dialog, folder);
        if (!stored) {
            return;
        }
        WriteSetting("config", "path", stored->c_str());
    }
    WriteSetting("config", "autosave", CheckedValue(dialog, IDC_AUTOSAVE));
    WriteSetting("config", "quitsave", CheckedValue(dialog, IDC_QUITSAVE));
    EndDialog(dialog, IDOK);
}

// An item without a file-system path leaves the box as it was.
void OnBrowse(HWND dialog) {
    std::optional<std::wstring> chosen = BrowseForFolder(dialog, L"请选择保存位置");
    if (!chosen) {
        return;
    }
    std::optional<std::string> stored = StorableFolder(dialog, *chosen);
    if (stored) {
        SetDlgItemTextA(dialog, IDC_SAVE_PATH, stored->c_str());
    }
}

INT_PTR OnCommand(HWND dialog, WORD command) {
    switch (command) {
        case IDOK:
            OnOk(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            break;
        case IDC_BROWSE:
            OnBrowse(dialog);
            break;
    }
    return 0;
}

INT_PTR OnMouseMove(HWND dialog) {
    if (CursorInCreditArea(dialog)) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
    }
    return 0;
}

INT_PTR OnLButtonDown(HWND dialog) {
    if (CursorInCreditArea(dialog)) {
        ShellExecuteA(nullptr, "open", kMakerPage, nullptr, nullptr, SW_SHOWNORMAL);
    }
    return 0;
}

INT_PTR OnDestroy(HWND dialog) {
    auto credit = reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(dialog, IDC_CREDIT, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (credit) {
        DeleteObject(credit);
    }
    return 0;
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(wParam));
        case WM_MOUSEMOVE:
            return OnMouseMove(dialog);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(dialog);
        case WM_DESTROY:
            return OnDestroy(dialog);
    }
    return 0;
}

}  // namespace

// Settings are read and converted into strings, which may fail for want of
// memory; the message then goes to the default processing and the dialog
// stays as it was.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    try {
        return HandleMessage(dialog, message, wParam);
    } catch (const std::exception&) {
        return 0;
    }
}

// Created wide, its Chinese texts go from the template to the window as
// they are: an ANSI dialog takes them through the code page, and one
// without Chinese shows question marks.
void ShowSettingsDialog(HWND owner) {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), owner, SettingsProc,
                    0);
}
