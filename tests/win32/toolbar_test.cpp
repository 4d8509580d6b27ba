#include <gtest/gtest.h>

#include "state/app_state.h"
#include "res/resource.h"
#include "toolbar/toolbar.h"

namespace {

// The toolbar's one timer counts towards sliding out. Once the toolbar is
// out nothing may tick while nothing happens; while the pointer holds it
// the count goes on.
class ToolbarTimerTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        toolbar_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TOOLBAR),
                                      owner_, ToolbarProc, 0);
        ASSERT_NE(toolbar_, nullptr);
        PlaceToolbar(toolbar_, ToolbarSlide::In);
    }
    void TearDown() override {
        DestroyWindow(toolbar_);
        DestroyWindow(owner_);
    }

    HWND owner_ = nullptr;
    HWND toolbar_ = nullptr;
};

TEST_P(ToolbarTimerTest, SlideTimerRunsOnlyWhileThePointerHoldsTheToolbar) {
    bool pointerOver = GetParam();
    RECT window = {};
    GetWindowRect(toolbar_, &window);
    POINT centre = {(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    // A hit test slides it in and starts the count.
    SendMessageA(toolbar_, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y));
    if (pointerOver) {
        SetCursorPos(centre.x, centre.y);
    } else {
        SetCursorPos(0, 0);
    }
    SendMessageA(toolbar_, WM_TIMER, 0, 0);
    GetWindowRect(toolbar_, &window);
    bool slidOut = window.left > centre.x;
    EXPECT_EQ(slidOut, !pointerOver);
    // KillTimer fails where there is no timer left to kill.
    EXPECT_EQ(KillTimer(toolbar_, 0) != FALSE, pointerOver);
}

INSTANTIATE_TEST_SUITE_P(PointerOverOrAway, ToolbarTimerTest, testing::Bool());

}  // namespace
