#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/app_state.h"
#include "capture_folder.h"
#include "capture/capture.h"
#include "settings/config.h"

namespace {

// What the flush saw: how often it ran, and how many captures the folder
// held each time, which tells whether it came before the grab.
struct Flushes {
    int count = 0;
    int capturesBefore = -1;
};

Flushes flushes;
std::string folder;

HRESULT WINAPI CountingFlush() {
    flushes.count += 1;
    flushes.capturesBefore = CapturesIn(folder);
    return S_OK;
}

class WaitForComposition : public testing::Test {
protected:
    void SetUp() override {
        folder = TempFolder("zintora-flush-test");
        DeleteCapturesIn(folder);
        std::optional<std::string> config = ConfigFilePath();
        ASSERT_TRUE(config.has_value());
        configPath = *config;
        WriteSetting("config", "path", folder.c_str());
        WriteSetting("config", "autosave", "1");
        flushes = {};
        gApp.dwmFlush = CountingFlush;
        gApp.strokeCounter = 0;
    }
    void TearDown() override {
        gApp.dwmFlush = nullptr;
        DeleteCapturesIn(folder);
        RemoveDirectoryA(folder.c_str());
        DeleteFileA(configPath.c_str());
    }
    std::string configPath;
};

TEST_F(WaitForComposition, BeforeTheFifthStrokeCaptureWhichHidesNothing) {
    for (int release = 1; release <= 4; ++release) {
        CountStrokeForCapture();
    }
    EXPECT_EQ(flushes.count, 0);
    CountStrokeForCapture();
    EXPECT_EQ(flushes.count, 1);
    EXPECT_EQ(flushes.capturesBefore, 0);
    EXPECT_EQ(CapturesIn(folder), 1);
}

TEST_F(WaitForComposition, AfterHidingAWindowAndBeforeTheGrab) {
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                  50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SaveCapture(window);
    EXPECT_EQ(flushes.count, 1);
    EXPECT_EQ(flushes.capturesBefore, 0);
    EXPECT_EQ(CapturesIn(folder), 1);
    EXPECT_TRUE(IsWindowVisible(window));
    DestroyWindow(window);
}

}  // namespace
