#include <gtest/gtest.h>

#include "state/app_state.h"
#include "res/resource.h"
#include "toolbar/fit.h"
#include "toolbar/toolbar.h"

namespace {

class ToolbarTest : public testing::Test {
protected:
    void SetUp() override {
        owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        toolbar_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TOOLBAR),
                                      owner_, ToolbarProc, 0);
        ASSERT_NE(toolbar_, nullptr);
    }
    void TearDown() override {
        gApp.passThrough = false;
        DestroyWindow(toolbar_);
        DestroyWindow(owner_);
    }

    HWND owner_ = nullptr;
    HWND toolbar_ = nullptr;
};

// The toolbar's one timer counts towards sliding out. Once the toolbar is
// out nothing may tick while nothing happens; while the pointer holds it
// the count goes on.
class ToolbarTimerTest : public ToolbarTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        PlaceToolbar(toolbar_, ToolbarSlide::In);
    }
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

// Where the system reports a touch digitizer the strip is a fingertip wide
// (Wine reports none, so the place is driven here with ten touches): its
// foot leaves the down arrow of a maximised window's scroll bar, at the
// work area's lower right corner, to the window beneath.
TEST_F(ToolbarTest, TheTouchStripLeavesTheScrollArrowToTheWindowBeneath) {
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    RECT window = {0, 0, 0, 0};
    GetWindowRect(toolbar_, &window);
    ScreenPoint at = ToolbarPlace(ToolbarSlide::Out, screenWidth, GetSystemMetrics(SM_CYSCREEN),
                                  {work.left, work.top, work.right, work.bottom},
                                  window.right - window.left, gApp.dpi, 10);
    ASSERT_EQ(at.x, screenWidth - 24);
    SetWindowPos(toolbar_, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(toolbar_, SW_SHOWNOACTIVATE);
    CutToolbarWindow(toolbar_, ToolbarSlide::Out, {work.left, work.top, work.right, work.bottom});

    RECT box = {0, 0, 0, 0};
    EXPECT_EQ(GetWindowRgnBox(toolbar_, &box), SIMPLEREGION);
    EXPECT_EQ(box.bottom, work.bottom - arrow - at.y);
    // The arrow's corner first: a hit test on the toolbar would bring it in.
    for (POINT corner :
         {POINT{work.right - 1, work.bottom - 1}, POINT{screenWidth - 23, work.bottom - arrow}}) {
        EXPECT_NE(GetAncestor(WindowFromPoint(corner), GA_ROOT), toolbar_)
            << corner.x << "," << corner.y;
    }
    POINT strip = {screenWidth - 23, work.bottom - arrow - 1};
    EXPECT_EQ(GetAncestor(WindowFromPoint(strip), GA_ROOT), toolbar_);
}

// Each slide activates the toolbar, so the keys reach it, but not while the
// pointer passes through: the program beneath keeps them.
TEST_F(ToolbarTest, SlidesWithoutTakingTheKeysWhileThePointerPassesThrough) {
    HWND program = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
    ShowWindow(toolbar_, SW_SHOWNOACTIVATE);
    SetForegroundWindow(program);
    ASSERT_EQ(GetForegroundWindow(), program);
    gApp.passThrough = true;
    PlaceToolbar(toolbar_, ToolbarSlide::In);
    PlaceToolbar(toolbar_, ToolbarSlide::Out);
    EXPECT_EQ(GetForegroundWindow(), program);
    gApp.passThrough = false;
    PlaceToolbar(toolbar_, ToolbarSlide::In);
    EXPECT_EQ(GetForegroundWindow(), toolbar_);
    DestroyWindow(program);
}

}  // namespace
