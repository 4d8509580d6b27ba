#include <gtest/gtest.h>

#include "toolbar/layout.h"

namespace {

// Two buttons as the dialog manager might lay them out at 96 DPI; their
// edges at 5 and 43 round up at 144 DPI and down at 120, so a layout taken
// from the last one instead of this would land a pixel off at 120 and stay
// off back at 96.
constexpr ToolbarLayout kMadeAt96 = {
    96, 219, 45, {{{1009, {5, 5, 43, 43}}, {1008, {50, 5, 88, 43}}}}, 2};

TEST(ToolbarLayoutAt, EveryScaleIsWorkedOutFromTheLayoutMadeAtCreation) {
    struct Step {
        int dpi;
        int clientWidth, clientHeight;
        ScreenRect clear, colour;
    } steps[] = {
        {144, 329, 68, {8, 8, 65, 65}, {75, 8, 132, 65}},
        {120, 274, 56, {6, 6, 54, 54}, {63, 6, 110, 54}},
        {96, 219, 45, {5, 5, 43, 43}, {50, 5, 88, 43}},
        {192, 438, 90, {10, 10, 86, 86}, {100, 10, 176, 86}},
        {96, 219, 45, {5, 5, 43, 43}, {50, 5, 88, 43}},
    };
    for (const Step& step : steps) {
        ToolbarLayout at = ToolbarLayoutAt(kMadeAt96, step.dpi);
        EXPECT_EQ(at.dpi, step.dpi);
        EXPECT_EQ(at.clientWidth, step.clientWidth) << step.dpi;
        EXPECT_EQ(at.clientHeight, step.clientHeight) << step.dpi;
        ASSERT_EQ(at.buttonCount, 2);
        EXPECT_EQ(at.buttons[0], (LaidButton{1009, step.clear})) << step.dpi;
        EXPECT_EQ(at.buttons[1], (LaidButton{1008, step.colour})) << step.dpi;
    }
    EXPECT_EQ(ToolbarLayoutAt(kMadeAt96, 96), kMadeAt96);
}

// A toolbar made on a scaled screen comes to the reference layout at 96 DPI
// and back to itself at its own.
TEST(ToolbarLayoutAt, ALayoutMadeAtAnotherDpiComesBackToItself) {
    constexpr ToolbarLayout madeAt144 = ToolbarLayoutAt(kMadeAt96, 144);
    EXPECT_EQ(ToolbarLayoutAt(madeAt144, 96), kMadeAt96);
    EXPECT_EQ(ToolbarLayoutAt(madeAt144, 144), madeAt144);
}

}  // namespace
