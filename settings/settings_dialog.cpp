#include "settings/settings_dialog.h"

#include <shlobj.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "app/app_state.h"
#include "res/resource.h"
#include "settings/config.h"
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
    SetDlgItemTextA(dialog, IDC_SAVE_PATH, ReadSetting("config", "path").c_str());
    CheckWhenOn(dialog, IDC_AUTOSAVE, "autosave");
    CheckWhenOn(dialog, IDC_QUITSAVE, "quitsave");
    return 1;
}

void OnOk(HWND dialog) {
    char path[MAX_PATH] = {};
    SendDlgItemMessageA(dialog, IDC_SAVE_PATH, WM_GETTEXT, 255, reinterpret_cast<LPARAM>(path));
    if (path[0] != '\0') {
        WriteSetting("config", "path", path);
    }
    WriteSetting("config", "autosave", CheckedValue(dialog, IDC_AUTOSAVE));
    WriteSetting("config", "quitsave", CheckedValue(dialog, IDC_QUITSAVE));
    EndDialog(dialog, IDOK);
}

// Storing a folder the code page cannot hold would send the captures
// somewhere else, so the box keeps what it had and the user learns why.
void RefuseFolder(HWND dialog) {
    MessageBoxW(dialog,
                L"无法使用这个文件夹：它的名称含有本系统的语言设置无法保存的字符。"
                L"请选择其他文件夹。",
                L"软件设置", MB_OK | MB_ICONWARNING);
}

void OnBrowse(HWND dialog) {
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse = {};
    browse.hwndOwner = dialog;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = L"请选择保存位置";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    if (!chosen) {
        return;
    }
    wchar_t path[MAX_PATH] = {};
    // An item without a file-system path leaves the box as it was.
    if (SHGetPathFromIDListW(chosen, path)) {
        // config.ini holds ANSI text: a path that does not survive the
        // trip into the code page and back is refused.
        std::optional<std::string> stored = PathInAnsiCodePage(path);
        if (stored) {
            SetDlgItemTextA(dialog, IDC_SAVE_PATH, stored->c_str());
        } else {
            RefuseFolder(dialog);
        }
    }
    CoTaskMemFree(chosen);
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

}  // namespace

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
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
