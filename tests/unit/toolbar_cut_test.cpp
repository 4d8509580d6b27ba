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

// Slid out, the strip keeps off the down arrow of a maximised window's
// scroll bar, the arrow's square at the work area's lower right corner, and
// the rest of it still takes a finger or the pointer.
TEST(ToolbarRegion, SlidOutTheStripEndsAboveTheScrollArrow) {
    struct AtDpi {
        int dpi;
        int width;  // the toolbar's window, frame and caption included
        int height;
        ScrollArrow arrow;  // as the system draws it at that DPI
    } dpis[] = {
        {96, 224, 64, {17, 17}},
        {144, 336, 98, {26, 26}},
        {192, 448, 130, {34, 34}},
    };
    constexpr ScreenRect kTaskbarBelow{0, 0, 1920, 1040};
    constexpr ScreenRect kNoTaskbar{0, 0, 1920, 1080};
    for (const AtDpi& d : dpis) {
        for (int touches : {0, 10}) {
            for (const ScreenRect& work : {kTaskbarBelow, kNoTaskbar}) {
                for (const ScreenRect& desktop : {kPrimary, kTwoMonitors}) {
                    SCOPED_TRACE(testing::Message()
                                 << d.dpi << " DPI, " << touches << " touches, work area to "
                                 << work.bottom << ", desktop to " << desktop.right);
                    ScreenPoint at =
                        ToolbarPlace(ToolbarSlide::Out, 1920, 1080, work, d.width, d.dpi, touches);
                    ScreenRect window{at.x, at.y, at.x + d.width, at.y + d.height};
                    std::optional<ScreenRect> region =
                        ToolbarRegion(ToolbarSlide::Out, window, kPrimary, desktop, work, d.arrow);
                    ASSERT_TRUE(region.has_value());
                    // 60 px above the work area's bottom, less the arrow:
                    // 43, 64 and 86 px of strip.
                    int above = Scaled(60, d.dpi) - d.arrow.height;
                    int shown = desktop == kPrimary ? d.width : SlidOutStrip(touches, d.dpi);
                    EXPECT_TRUE(Same(*region, {0, 0, shown, above}))
                        << region->left << "," << region->top << "," << region->right << ","
                        << region->bottom;
                    // The arrow's every pixel lies outside, the strip's
                    // pixel just above it inside.
                    int arrowTop = work.bottom - d.arrow.height;
                    EXPECT_EQ(window.top + region->bottom, arrowTop);
                    EXPECT_GE(window.right - window.left, shown);
                    // Slid in, the toolbar is the user's and whole.
                    EXPECT_EQ(
                        ToolbarRegion(ToolbarSlide::In, window, kPrimary, desktop, work, d.arrow),
                        ToolbarCut(ToolbarSlide::In, window, kPrimary, desktop));
                }
            }
        }
    }
}

// Where the strip does not reach the arrow's square, nothing more is cut.
TEST(ToolbarRegion, CutsOnlyWhereTheStripMeetsTheScrollArrow) {
    constexpr ScrollArrow kArrow{17, 17};
    struct Case {
        const char* what;
        ScreenRect window;
        ScreenRect workArea;
        ScreenRect desktop;
        std::optional<ScreenRect> region;
    } cases[] = {
        // A taskbar at the right lies between the strip and the arrow.
        {"taskbar at the right",
         {1896, 1020, 2120, 1084},
         {0, 0, 1860, 1080},
         kPrimary,
         std::nullopt},
        {"taskbar at the right, two monitors",
         {1896, 1020, 2120, 1084},
         {0, 0, 1860, 1080},
         kTwoMonitors,
         ScreenRect{0, 0, 24, 60}},
        // Its bottom ends above the arrow: a window shorter than the 60 px.
        {"ends above the arrow",
         {1917, 980, 2141, 1023},
         {0, 0, 1920, 1040},
         kPrimary,
         std::nullopt},
        {"ends at the arrow's top",
         {1917, 980, 2141, 1023},
         {0, 0, 1920, 1040},
         kTwoMonitors,
         ScreenRect{0, 0, 3, 43}},
        {"one row on the arrow",
         {1917, 980, 2141, 1024},
         {0, 0, 1920, 1040},
         kPrimary,
         ScreenRect{0, 0, 224, 43}},
        // Wholly beside the arrow: nothing is left.
        {"within the arrow's rows",
         {1917, 1030, 2141, 1094},
         {0, 0, 1920, 1040},
         kPrimary,
         ScreenRect{0, 0, 0, 0}},
        // Beyond the screen, as reported after a shrink: the arrow is at the
        // screen's corner.
        {"stale work area",
         {1917, 1020, 2141, 1084},
         {0, 0, 2560, 1400},
         kPrimary,
         ScreenRect{0, 0, 224, 43}},
    };
    for (const Case& c : cases) {
        std::optional<ScreenRect> region =
            ToolbarRegion(ToolbarSlide::Out, c.window, kPrimary, c.desktop, c.workArea, kArrow);
        EXPECT_EQ(region, c.region) << c.what;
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
