#include <gtest/gtest.h>

#include "app/scale.h"
#include "toolbar/placement.h"

namespace {

bool Same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ToolbarCut, SlidOutKeepsOnlyWhatLiesOnThePrimaryScreen) {
    const ScreenRect primary{0, 0, 1920, 1080};
    struct Case {
        const char* what;
        ScreenRect window;
        ScreenRect cut;
    } cases[] = {
        // 224 x 64 at 96 DPI, 3 px on the screen: the strip, caption included.
        {"96 DPI", {1917, 1020, 2141, 1084}, {0, 0, 3, 60}},
        // Wider at 144 DPI, and its strip too.
        {"144 DPI", {1915, 990, 2251, 1088}, {0, 0, 5, 90}},
        // Dragged wholly off the screen: nothing shows.
        {"off the screen", {1930, 100, 2154, 164}, {0, 0, 0, 0}},
        {"above the screen", {1917, -80, 2141, -16}, {0, 0, 0, 0}},
        // Past the left and top edges the cut starts inside the window.
        {"past the top left", {-20, -10, 204, 54}, {20, 10, 224, 64}},
    };
    for (const Case& c : cases) {
        std::optional<ScreenRect> cut = ToolbarCut(ToolbarSlide::Out, c.window, primary);
        ASSERT_TRUE(cut.has_value()) << c.what;
        EXPECT_TRUE(Same(*cut, c.cut)) << c.what << ": " << cut->left << "," << cut->top << ","
                                       << cut->right << "," << cut->bottom;
    }
}

TEST(ToolbarCut, SlidInTheWholeWindowStays) {
    EXPECT_FALSE(ToolbarCut(ToolbarSlide::In, {1695, 1020, 1919, 1084}, {0, 0, 1920, 1080}));
    EXPECT_FALSE(ToolbarCut(ToolbarSlide::In, {1917, 1020, 2141, 1084}, {0, 0, 1920, 1080}));
}

TEST(Rescaled, TakesALengthFromOneDpiToAnother) {
    struct Case {
        int px, toDpi, fromDpi, rescaled;
    } cases[] = {
        {224, 144, 96, 336}, {218, 144, 96, 327}, {33, 144, 96, 50},  // 49.5 up
        {336, 96, 144, 224}, {50, 96, 144, 33},   {7, 120, 120, 7},
        {-3, 144, 96, -5},   {44, 192, 96, 88},   {5, 144, 0, 5},  // no DPI: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rescaled(c.px, c.toDpi, c.fromDpi), c.rescaled)
            << c.px << " from " << c.fromDpi << " to " << c.toDpi;
    }
}

}  // namespace
