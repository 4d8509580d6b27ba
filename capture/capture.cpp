#include "capture/capture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "base/guarded.h"
#include "capture/folder.h"
#include "capture/grab.h"
#include "capture/naming.h"
#include "settings/config.h"

namespace {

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
