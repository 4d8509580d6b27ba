#include <gtest/gtest.h>

#include "base/scale.h"
#include "toolbar/placement.h"

namespace {

bool Same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr ScreenRect kPrimary{0, 0, 1920, 1080};
// A 1280 x 1024 monitor at the primary's right.
constexpr ScreenRect kTwoMonitors{0, 0, 3200, 1080};

TEST(ToolbarCut, SlidOutTowardsAnotherMonitorKeepsOnlyWhatLiesOnThePrimary) {
    struct Case {
        const char* what;
        ScreenRect window;
        ScreenRect cut;
    } cases[] = {
        // 224 x 64 at 96 DPI, 3 px on the screen: the strip, caption included.
        {"96 DPI", {1917, 1020, 2141, 1084}, {0, 0, 3, 60}},
        // Wider at 144 DPI, and its strip too.
        {"144 DPI", {1915, 990, 2251, 1088}, {0, 0, 5, 90}},
        // Dragged wholly onto the other monitor: nothing shows.
        {"on the other monitor", {1930, 100, 2154, 164}, {0, 0, 0, 0}},
        // Past the top edge too, the cut starts inside the window.
        {"past the top", {1917, -10, 2141, 54}, {0, 10, 3, 64}},
    };
    for (const Case& c : cases) {
        std::optional<ScreenRect> cut =
            ToolbarCut(ToolbarSlide::Out, c.window, kPrimary, kTwoMonitors);
        ASSERT_TRUE(cut.has_value()) << c.what;
        EXPECT_TRUE(Same(*cut, c.cut)) << c.what << ": " << cut->left << "," << cut->top << ","
                                       << cut->right << "," << cut->bottom;
    }
}

TEST(ToolbarCut, KeepsTheWholeWindowWhereNothingOfItReachesAnotherMonitor) {
    struct Case {
        const char* what;
        ToolbarSlide slide;
        ScreenRect window;
        ScreenRect desktop;
    } cases[] = {
        {"in", ToolbarSlide::In, {1695, 1020, 1919, 1084}, kTwoMonitors},
        {"in where dragged", ToolbarSlide::In, {1917, 1020, 2141, 1084}, kTwoMonitors},
        // Beyond the only monitor nothing shows or takes the pointer anyway.
        {"out on one monitor", ToolbarSlide::Out, {1917, 1020, 2141, 1084}, kPrimary},
        // The bottom frame below the primary, where no monitor lies.
        {"out above nothing", ToolbarSlide::Out, {1700, 1020, 1900, 1084}, kTwoMonitors},
        {"out off every monitor", ToolbarSlide::Out, {3300, 100, 3524, 164}, kTwoMonitors},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ToolbarCut(c.slide, c.window, kPrimary, c.desktop)) << c.what;
    }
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
