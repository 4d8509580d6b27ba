#include "overlay/lesson_files.h"

#include <commdlg.h>

#include <cwchar>
#include <string>

#include "overlay/actions.h"

namespace {

// A lesson's file name ends so; the dialogs add it to a name typed without.
constexpr wchar_t kFilter[] = L"Zintora 墨迹 (*.ztink)\0*.ztink\0所有文件 (*.*)\0*.*\0";
constexpr wchar_t kExtension[] = L"ztink";
// Long paths typed into the dialog, and then some.
constexpr DWORD kPathChars = 4096;

// The name the Save dialog offers: the lesson's day and time, so lessons
// saved one after another do not replace each other.
std::wstring OfferedName() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[64];
    swprintf(name, sizeof name / sizeof name[0], L"墨迹 %04u-%02u-%02u %02u%02u", now.wYear,
             now.wMonth, now.wDay, now.wHour, now.wMinute);
    return name;
}

OPENFILENAMEW DialogOf(HWND owner, wchar_t* path, const wchar_t* title, DWORD flags) {
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathChars;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = kExtension;
    dialog.Flags = flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    return dialog;
}

void Tell(HWND owner, const std::wstring& message) {
    MessageBoxW(owner, message.c_str(), L"Zintora",
                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}

}  // namespace

void SaveLessonWithDialog(HWND owner) {
    std::wstring path = OfferedName();
    path.resize(kPathChars);
    OPENFILENAMEW dialog = DialogOf(owner, path.data(), L"保存墨迹", OFN_OVERWRITEPROMPT);
    if (!GetSaveFileNameW(&dialog)) {
        return;
    }
    path.resize(wcslen(path.c_str()));
    if (!SaveLessonAs(path)) {
        Tell(owner, SaveFailedMessage(path));
    }
}

void OpenLessonWithDialog(HWND owner, HWND overlay) {
    std::wstring path(kPathChars, L'\0');
    OPENFILENAMEW dialog = DialogOf(owner, path.data(), L"打开墨迹", OFN_FILEMUSTEXIST);
    if (!GetOpenFileNameW(&dialog)) {
        return;
    }
    path.resize(wcslen(path.c_str()));
    std::wstring message = OpenLessonFrom(overlay, path);
    if (!message.empty()) {
        Tell(owner, message);
    }
}
