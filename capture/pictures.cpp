#include "capture/pictures.h"

#include <optional>
#include <string>
#include <vector>

#include "base/folder_browser.h"
#include "base/gdi.h"
#include "base/guarded.h"
#include "base/temporary_file.h"
#include "capture/folder.h"
#include "capture/grab.h"
#include "capture/naming.h"
#include "drawing/page_pictures.h"
#include "state/app_state.h"

namespace {

constexpr const wchar_t* kTitle = L"导出图片";

ExportTime Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// Straight-alpha pixels, `width` a row, as a PNG file.
bool WritePng(const wchar_t* path, std::vector<uint32_t>& pixels, int width, int height,
              const CLSID& png) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB,
                                        reinterpret_cast<BYTE*>(pixels.data()),
                                        &bitmap) != Gdiplus::Ok) {
        return false;
    }
    OwnedImage image(bitmap);
    return gdip::GdipSaveImageToFile(bitmap, path, &png, nullptr) == Gdiplus::Ok;
}

// Moves the written picture to the first free name; a file that came under
// that name since the folder was listed is passed over, never replaced.
bool MoveIntoPlace(TemporaryFile& written, const std::u16string& folder, const std::u16string& name,
                   std::vector<std::u16string>& taken) {
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        std::u16string free = FreeFileName(name, taken);
        taken.push_back(free);
        std::optional<std::u16string> path = CapturePath(folder, free);
        if (!path) {
            return false;
        }
        if (MoveFileExW(written.Path(), ToPlatform(*path).c_str(), MOVEFILE_WRITE_THROUGH)) {
            written.Kept();
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

struct Progress {
    size_t wanted = 0;
    size_t written = 0;
};

// May throw for want of memory. False at the first picture that could not
// be written.
bool WritePictures(const std::u16string& folder, Progress& progress) {
    GdiFlush();
    PixelView canvas = gApp.canvas.Pixels();
    std::vector<PageToWrite> pages = PagesToWrite(gApp.pages, gApp.windowPages, canvas);
    progress.wanted = pages.size();
    CLSID png;
    if (FindEncoderClsid(L"image/png", &png) < 0) {
        return false;
    }
    std::vector<std::u16string> taken;
    for (FolderEntry& entry : ListFolder(folder)) {
        taken.push_back(std::move(entry.name));
    }
    std::vector<uint32_t> pixels(size_t(canvas.width) * size_t(canvas.height));
    ExportTime time = Now();
    for (const PageToWrite& page : pages) {
        DrawPageToWrite(page, canvas, pixels.data());
        ToPicturePixels(pixels.data(), pixels.size(), page.view);
        TemporaryFile written(ToPlatform(folder));
        if (!written.Made() ||
            !WritePng(written.Path(), pixels, canvas.width, canvas.height, png) ||
            !MoveIntoPlace(written, folder, PictureFileName(time, page), taken)) {
            return false;
        }
        ++progress.written;
    }
    return true;
}

void TellFailure(HWND owner, const Progress& progress) {
    std::wstring message = L"导出图片失败：已写入 " + std::to_wstring(progress.written) + L" 张";
    if (progress.wanted > 0) {
        message += L"，共 " + std::to_wstring(progress.wanted) + L" 张";
    }
    message += L"。请确认这个文件夹可以写入、磁盘还有空间。";
    MessageBoxW(owner, message.c_str(), kTitle, MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

bool LessonIsBlank() {
    GdiFlush();
    return PagesToWrite(gApp.pages, gApp.windowPages, gApp.canvas.Pixels()).empty();
}

}  // namespace

// The pages are listed again once the folder is chosen: the overlay takes
// strokes while the browser is open.
void ExportPictures(HWND owner) {
    bool blank = false;
    if (!RunGuarded([&] { blank = LessonIsBlank(); })) {
        return;
    }
    if (blank) {
        MessageBoxW(owner, L"还没有墨迹：每一页都是空白的，没有可导出的图片。", kTitle,
                    MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        return;
    }
    std::optional<std::wstring> folder;
    if (!RunGuarded([&] { folder = BrowseForFolder(owner, L"请选择导出图片的文件夹"); }) ||
        !folder) {
        return;
    }
    Progress progress;
    bool done = false;
    RunGuarded([&] { done = WritePictures(FromPlatform(*folder), progress); });
    if (!done) {
        TellFailure(owner, progress);
    }
}
