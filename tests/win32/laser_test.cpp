#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overlay/canvas.h"
#include "overlay/laser.h"
#include "overlay/pens.h"
#include "settings/config.h"
#include "state/app_state.h"
#include "state/window_messages.h"

namespace {

using Picture = std::vector<uint32_t>;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// What the window manager was last handed, pixel by pixel, read from the
// picture each present names: the canvas, or the laser's frame.
Picture screen;
int presents = 0;
std::vector<CanvasRect> parts;

const uint32_t* BitsOf(HDC dc) {
    DIBSECTION section = {};
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    if (!GetObjectA(bitmap, sizeof section, &section)) {
        return nullptr;
    }
    return static_cast<const uint32_t*>(section.dsBm.bmBits);
}

void Take(HDC source, const RECT& part) {
    GdiFlush();
    ++presents;
    const uint32_t* pixels = BitsOf(source);
    ASSERT_NE(pixels, nullptr);
    screen.resize(size_t(kWidth) * kHeight);
    for (LONG y = part.top; y < part.bottom; ++y) {
        for (LONG x = part.left; x < part.right; ++x) {
            screen[y * kWidth + x] = pixels[y * kWidth + x];
        }
    }
}

BOOL WINAPI PresentWhole(HWND, HDC, POINT*, SIZE* size, HDC source, POINT*, COLORREF,
                         BLENDFUNCTION*, DWORD) {
    Take(source, {0, 0, size->cx, size->cy});
    return TRUE;
}

BOOL WINAPI PresentPart(HWND, const UPDATELAYEREDWINDOWINFO* info) {
    const RECT& part = *info->prcDirty;
    parts.push_back({int(part.left), int(part.top), int(part.right), int(part.bottom)});
    Take(info->hdcSrc, part);
    return TRUE;
}

Picture CanvasPicture() {
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
    return Picture(pixels, pixels + size_t(kWidth) * kHeight);
}

class LaserTest : public testing::Test {
protected:
    void SetUp() override {
        gApp.pages = ViewPages();
        gApp.canvas = CreateCanvas(kWidth, kHeight);
        FillWithBackdropColour(gApp.canvas);
        gApp.updateLayeredWindow = PresentWhole;
        gApp.updateLayeredWindowIndirect = PresentPart;
        overlay_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                   kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(overlay_, nullptr);
        PresentCanvas(overlay_);
        canvas_ = CanvasPicture();
        ASSERT_EQ(screen, canvas_);
    }
    void TearDown() override {
        LeaveLaserOut(overlay_);
        DestroyWindow(overlay_);
        ReleaseCanvas(gApp.canvas);
        gApp.pages = ViewPages();
        if (std::optional<std::string> config = ConfigFilePath()) {
            DeleteFileA(config->c_str());
        }
    }

    void Stroke(uint32_t id, POINT from, POINT to) {
        BeginLaserStroke(overlay_, id);
        LaserSegment(overlay_, from, to, StrokePenFor(ToolMode::Laser, 0, kReferenceDpi));
    }

    HWND overlay_ = nullptr;
    Picture canvas_;
};

// The laser shows on the screen and nowhere else: the canvas, which every
// capture and undo reads, keeps its bytes, and the history takes no step.
TEST_F(LaserTest, ShowsOverTheCanvasWithoutTouchingItOrTheHistory) {
    Stroke(1, {10, 30}, {80, 30});
    EXPECT_NE(screen[30 * kWidth + 40], canvas_[30 * kWidth + 40]);
    // The soft edge: lighter than the core, yet there, beside it.
    uint32_t edge = screen[(30 + 7) * kWidth + 40];
    EXPECT_NE(edge, canvas_[(30 + 7) * kWidth + 40]);
    EXPECT_LT(edge >> 24, screen[30 * kWidth + 40] >> 24);
    EXPECT_EQ(CanvasPicture(), canvas_);
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 0);
    EXPECT_EQ(screen[5 * kWidth + 5], canvas_[5 * kWidth + 5]) << "beyond the line";
}

// A grab asks for the laser to go first: the screen is the canvas again,
// exactly, and no timer is left.
TEST_F(LaserTest, GoesAtOnceBeforeAGrabAndLeavesTheCanvasExact) {
    Stroke(1, {10, 20}, {80, 40});
    ASSERT_NE(screen, canvas_);
    SendMessageA(overlay_, kLeaveLaserOut, 0, 0);
    LeaveLaserOut(overlay_);
    EXPECT_EQ(screen, canvas_);
    EXPECT_EQ(gApp.laser.shownOn, nullptr);
    EXPECT_FALSE(KillTimer(overlay_, kLaserTimer));
}

// Held for the shortest hold after the last stroke ends, then faded in
// steps that each present only the laser's rectangle, then gone: the
// screen is the canvas exactly and no timer runs.
TEST_F(LaserTest, FadesInStepsOfItsOwnRectangleAndThenNoTimerRuns) {
    WriteSetting("config", "laser", "0.5");
    Stroke(1, {10, 20}, {40, 20});
    Stroke(2, {50, 40}, {80, 40});
    EndLaserStroke(overlay_, 1);
    DWORD ended = GetTickCount();
    ASSERT_FALSE(KillTimer(overlay_, kLaserTimer)) << "a timer while a stroke is open";
    EndLaserStroke(overlay_, 2);
    CanvasRect bounds = gApp.laser.bounds;
    presents = 0;
    parts.clear();
    std::vector<uint8_t> strengths;
    // The stand-in is no overlay: its timer's ticks are handed on here.
    while (gApp.laser.shownOn && GetTickCount() - ended < 3000) {
        MSG message;
        if (!PeekMessageA(&message, overlay_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        if (message.wParam == kLaserTimer) {
            OnLaserTimer(overlay_);
            strengths.push_back(gApp.laser.alpha);
        }
    }
    DWORD gone = GetTickCount() - ended;
    EXPECT_GE(gone, 500u + kLaserFadeMs - 20);
    EXPECT_LE(gone, 500u + kLaserFadeMs + 200);
    EXPECT_GE(presents, 10) << "steps of the fade";
    EXPECT_EQ(size_t(presents), parts.size()) << "a whole present in the fade";
    for (const CanvasRect& part : parts) {
        EXPECT_EQ(part, bounds) << "a step presented more than the laser";
    }
    for (size_t i = 1; i < strengths.size(); ++i) {
        EXPECT_LE(strengths[i], strengths[i - 1]);
    }
    EXPECT_EQ(screen, canvas_);
    EXPECT_FALSE(KillTimer(overlay_, kLaserTimer));
    EXPECT_GT(bounds.right - bounds.left, 70);
    EXPECT_LT(bounds.right - bounds.left, kWidth);
}

}  // namespace
