#include <gtest/gtest.h>

#include "state/app_state.h"
#include "state/run_command.h"

namespace {

HWND ShownWindow(int x) {
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, x, 50, 80,
                                  80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window);
    return window;
}

bool WaitsForPaint(HWND window) {
    return GetUpdateRect(window, nullptr, FALSE) != FALSE;
}

// Where the toolbar could not be made a command still does its work, and
// the faces it would repaint are no one's: no other window is asked to
// paint (a null window would mean every window on the desktop).
TEST(RunCommand, WithNoToolbarChoosesTheColourAndRepaintsNothingElse) {
    HWND overlay = ShownWindow(50);
    HWND bystander = ShownWindow(200);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(bystander, nullptr);
    ASSERT_FALSE(WaitsForPaint(overlay));
    ASSERT_FALSE(WaitsForPaint(bystander));
    int was = gApp.colourIndex;

    CommandRequest request;
    request.command = Command::ChooseColour;
    request.colourIndex = 7;
    RunCommand({overlay, nullptr}, request);

    EXPECT_EQ(gApp.colourIndex, 7);
    EXPECT_FALSE(WaitsForPaint(overlay));
    EXPECT_FALSE(WaitsForPaint(bystander));
    gApp.colourIndex = was;
    DestroyWindow(bystander);
    DestroyWindow(overlay);
}

}  // namespace
