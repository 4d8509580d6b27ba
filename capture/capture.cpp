#include "capture/capture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "base/guarded.h"
#include "capture/grab.h"
#include "capture/naming.h"
#include "settings/config.h"

namespace {

// The rules speak char16_t, the platform wchar_t: both are UTF-16 here.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring ToPlatform(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::u16string FromPlatform(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

std::vector<FolderEntry> ListFolder(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(ToPlatform(CaptureSearchPattern(folder)).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        entries.push_back({FromPlatform(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return entries;
}

std::optional<std::wstring> NextCapturePath() {
    std::u16string folder = FromPlatform(WidenAnsi(ReadSetting("config", "path")));
    std::optional<int32_t> number = NextCaptureNumber(ListFolder(folder));
    if (!number) {
        return std::nullopt;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::u16string name = CaptureFileName(*number, {now.wMonth, now.wDay, now.wHour, now.wMinute});
    std::optional<std::u16string> path = CapturePath(folder, name);
    if (!path) {
        return std::nullopt;
    }
    return ToPlatform(*path);
}

// May throw for want of memory.
void WriteCapture(HWND windowToHide) {
    std::optional<std::wstring> path = NextCapturePath();
    HiddenForGrab hidden(windowToHide);
    if (path) {
        GrabScreenToJpeg(path->c_str(), GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), 100);
    }
}

}  // namespace

// A capture that cannot be made for want of memory is a failed write:
// nothing is written, and the command or the release that asked for it
// goes on.
void SaveCapture(HWND windowToHide) {
    RunGuarded([&] { WriteCapture(windowToHide); });
}

void SaveCaptureWhenOn(const char* flag, HWND windowToHide) {
    RunGuarded([&] {
        if (SettingIsOn(flag)) {
            WriteCapture(windowToHide);
        }
    });
}

void CountStrokeForCapture() {
    gApp.strokeCounter += 1;
    if (gApp.strokeCounter > 4) {
        gApp.strokeCounter = 0;
        SaveCaptureWhenOn("autosave", nullptr);
    }
}
