#include <gtest/gtest.h>

#include "settings/credit_area.h"
#include "toolbar/placement.h"

namespace {

constexpr int kBarWidth = 224;  // the toolbar at 96 DPI with the CJK font

TEST(ToolbarPlace, CountsXFromTheFullScreenAndYFromTheWorkArea) {
    struct Case {
        ToolbarSlide slide;
        int screenWidth;
        int screenHeight;
        ScreenRect workArea;
        ScreenPoint place;
    } cases[] = {
        {ToolbarSlide::In, 1024, 768, {0, 0, 1024, 768}, {799, 708}},
        {ToolbarSlide::In, 1024, 768, {0, 0, 1024, 748}, {799, 688}},
        {ToolbarSlide::Out, 1024, 768, {0, 0, 1024, 748}, {1021, 688}},
        // A taskbar at the right shrinks the work area but not x.
        {ToolbarSlide::In, 1920, 1080, {0, 0, 1860, 1080}, {1695, 1020}},
        // A taskbar at the top moves only the work area's top.
        {ToolbarSlide::In, 1920, 1080, {0, 40, 1920, 1080}, {1695, 1020}},
    };
    for (const Case& c : cases) {
        ScreenPoint p = ToolbarPlace(c.slide, c.screenWidth, c.screenHeight, c.workArea, kBarWidth,
                                     kReferenceDpi, 0);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
    }
}

// Whatever the platform reports, the place is on the screen: what lies
// beyond it is cut, and a work area with nothing on it counts as the screen.
TEST(ToolbarPlace, UsesOnlyTheWorkAreaOnTheScreen) {
    struct Case {
        const char* what;
        int screenWidth;
        int screenHeight;
        ScreenRect workArea;
        ScreenRect onScreen;
        int y;
    } cases[] = {
        // The start's work area kept after a shrink to 800x600, and the
        // monitor's report that runs past the new bottom.
        {"start's area on a smaller screen", 800, 600, {0, 0, 1024, 748}, {0, 0, 800, 600}, 540},
        {"past the bottom", 800, 600, {0, 0, 800, 748}, {0, 0, 800, 600}, 540},
        {"beyond every edge", 1024, 768, {-50, -20, 1100, 900}, {0, 0, 1024, 768}, 708},
        // The old taskbar's place after a growth is on the screen: kept.
        {"old taskbar after a growth", 1280, 1024, {0, 0, 1280, 580}, {0, 0, 1280, 580}, 520},
        {"zero rectangle", 1024, 768, {0, 0, 0, 0}, {0, 0, 1024, 768}, 708},
        {"no height", 1024, 768, {0, 300, 1024, 300}, {0, 0, 1024, 768}, 708},
        {"upside down", 1024, 768, {0, 700, 1024, 100}, {0, 0, 1024, 768}, 708},
        {"no width", 1024, 768, {500, 0, 500, 748}, {0, 0, 1024, 768}, 708},
        // Another monitor's area, right of the primary or above it.
        {"right of the screen", 1024, 768, {1024, 0, 2304, 1024}, {0, 0, 1024, 768}, 708},
        {"above the screen", 1024, 768, {0, -768, 1024, 0}, {0, 0, 1024, 768}, 708},
        {"a corner of it on the screen",
         1024,
         768,
         {1000, 700, 1200, 900},
         {1000, 700, 1024, 768},
         708},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect cut = WorkAreaOnScreen(c.workArea, c.screenWidth, c.screenHeight);
        EXPECT_EQ(cut.left, c.onScreen.left);
        EXPECT_EQ(cut.top, c.onScreen.top);
        EXPECT_EQ(cut.right, c.onScreen.right);
        EXPECT_EQ(cut.bottom, c.onScreen.bottom);
        for (ToolbarSlide slide : {ToolbarSlide::In, ToolbarSlide::Out}) {
            ScreenPoint p = ToolbarPlace(slide, c.screenWidth, c.screenHeight, c.workArea,
                                         kBarWidth, kReferenceDpi, 0);
            EXPECT_EQ(p.y, c.y);
            EXPECT_EQ(p.x, c.screenWidth - (slide == ToolbarSlide::In ? 225 : 3));
        }
    }
}

TEST(ToolbarPlace, AWiderToolbarRestsFlushWithTheRightEdge) {
    struct Case {
        int toolbarWidth;
        int x;
    } cases[] = {{224, 799}, {225, 799}, {226, 798}, {260, 764}, {1024, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            ToolbarPlace(ToolbarSlide::In, 1024, 768, {0, 0, 1024, 768}, c.toolbarWidth, 96, 0).x,
            c.x)
            << c.toolbarWidth;
        // Out, only the strip shows, however wide the toolbar.
        EXPECT_EQ(
            ToolbarPlace(ToolbarSlide::Out, 1024, 768, {0, 0, 1024, 768}, c.toolbarWidth, 96, 0).x,
            1021);
    }
}

// A finger cannot hit 3 px against a panel's bezel: where the system reports
// a touch digitizer the strip is 24 px, and either width follows the DPI.
TEST(SlidOutStrip, WidensForTouchAndFollowsTheDpi) {
    struct Case {
        int maximumTouches;
        int dpi;
        int strip;
    } cases[] = {
        {0, 96, 3},   {0, 144, 5},   {0, 192, 6},   {-1, 96, 3},    {1, 96, 24},
        {10, 96, 24}, {10, 120, 30}, {10, 144, 36}, {256, 192, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximumTouches << " touches at " << c.dpi);
        EXPECT_EQ(SlidOutStrip(c.maximumTouches, c.dpi), c.strip);
        // Only the strip lies on the screen, however wide the toolbar; in,
        // the toolbar rests where it always does.
        const ScreenRect work{0, 0, 1920, 1040};
        EXPECT_EQ(ToolbarPlace(ToolbarSlide::Out, 1920, 1080, work, 300, c.dpi, c.maximumTouches).x,
                  1920 - c.strip);
        EXPECT_EQ(ToolbarPlace(ToolbarSlide::In, 1920, 1080, work, 224, c.dpi, c.maximumTouches).x,
                  1920 - 225);
        // Slid out on one monitor the window is not cut to the screen, so
        // the whole strip shows (its foot clear of the scroll arrow).
        const ScreenRect screen{0, 0, 1920, 1080};
        EXPECT_FALSE(
            ToolbarCut(ToolbarSlide::Out, {1920 - c.strip, 980, 2220, 1044}, screen, screen));
    }
}

TEST(PointerHoldsToolbar, KeepsItWithinTenPixelsOfTheWindow) {
    const ScreenRect window{799, 704, 1023, 768};
    struct Case {
        ScreenPoint pointer;
        bool holds;
    } cases[] = {
        {{900, 730}, true},
        {{789, 730}, true},   // 10 left of the left edge
        {{788, 730}, false},  // 11 left
        {{900, 694}, true},   // 10 above
        {{900, 693}, false},
        {{1032, 730}, true},  // right edge is 1023 exclusive: last inside
                              // 1032
        {{1033, 730}, false},
        {{900, 777}, true},
        {{900, 778}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointerHoldsToolbar(window, c.pointer, kReferenceDpi), c.holds)
            << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(CreditArea, CoversTheCreditPictureWithItsOpenBounds) {
    // The picture's control at 96 DPI with the CJK font: client x 11..100,
    // y 138..172.
    const ClientRect area = CreditArea({11, 138, 101, 173}, kReferenceDpi);
    struct Case {
        int x;
        int y;
        bool inside;
    } cases[] = {
        {11, 136, true},   {104, 174, true}, {50, 150, true},  {10, 150, false},
        {105, 150, false}, {50, 135, false}, {50, 175, false}, {-50, -150, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InCreditArea(area, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

}  // namespace
