#include <gtest/gtest.h>

#include <windows.h>

#include "state/app_state.h"
#include "overlay/pass_through.h"

namespace {

bool Topmost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool Transparent(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
}

// Whether `upper` lies above `lower` in the window order.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == lower) {
            return true;
        }
    }
    return false;
}

// A layered overlay and a topmost toolbar that it owns, as the program has
// them, with an ordinary window that a click has brought to the front.
class PassThroughTest : public testing::Test {
protected:
    void SetUp() override {
        overlay_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                   200, 200, nullptr, nullptr, nullptr, nullptr);
        toolbar_ =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_CAPTION,
                            150, 150, 100, 40, overlay_, nullptr, nullptr, nullptr);
        program_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 20, 20, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_TRUE(overlay_ && toolbar_ && program_);
        ShowWindow(overlay_, SW_SHOWNOACTIVATE);
        ShowWindow(toolbar_, SW_SHOWNOACTIVATE);
        gApp.toolbar = toolbar_;
        gApp.passThrough = false;
    }
    void TearDown() override {
        gApp.toolbar = nullptr;
        gApp.passThrough = false;
        DestroyWindow(program_);
        DestroyWindow(overlay_);
    }

    HWND overlay_ = nullptr;
    HWND toolbar_ = nullptr;
    HWND program_ = nullptr;
};

TEST_F(PassThroughTest, KeepsTheInkAboveTheProgramClickedAndTheToolbarAboveTheInk) {
    SetPassThrough(overlay_, true);
    EXPECT_TRUE(PassThroughIsOn());
    EXPECT_TRUE(Transparent(overlay_));
    EXPECT_TRUE(Topmost(overlay_));
    EXPECT_TRUE(Topmost(toolbar_));
    EXPECT_TRUE(Above(toolbar_, overlay_));
    // A click on the program beneath raises it above every window that is
    // not topmost.
    ShowWindow(program_, SW_SHOW);
    SetWindowPos(program_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(Above(overlay_, program_));

    SetPassThrough(overlay_, false);
    EXPECT_FALSE(PassThroughIsOn());
    EXPECT_FALSE(Transparent(overlay_));
    EXPECT_FALSE(Topmost(overlay_));
    EXPECT_TRUE(Topmost(toolbar_)) << "the toolbar left the topmost band with its owner";
    EXPECT_TRUE(Above(toolbar_, overlay_));
    EXPECT_TRUE(Above(toolbar_, program_));
}

// The keys follow the pointer's work. Turning pass-through on hands them to
// the program beneath, a window of another process (end to end); the
// toolbar, kept above the ink meanwhile, does not take them on the way.
// Turning it off gives them to the overlay again.
TEST_F(PassThroughTest, TheToolbarTakesNoKeysOnTheWayAndTheOverlayTakesThemBack) {
    ShowWindow(program_, SW_SHOW);
    SetForegroundWindow(program_);
    ASSERT_EQ(GetForegroundWindow(), program_);
    SetPassThrough(overlay_, true);
    EXPECT_EQ(GetForegroundWindow(), program_) << "the toolbar took the keys";

    SetPassThrough(overlay_, false);
    EXPECT_EQ(GetForegroundWindow(), overlay_);
    EXPECT_EQ(GetActiveWindow(), overlay_);
}

}  // namespace
