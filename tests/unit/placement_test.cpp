#include <gtest/gtest.h>

#include "settings/credit_area.h"
#include "toolbar/placement.h"

namespace {

constexpr int kBarWidth = 224;  // the toolbar at 96 DPI with the CJK font

TEST(ToolbarPlace, CountsXFromTheFullScreenAndYFromTheWorkArea) {
    struct Case {
        ToolbarSlide slide;
        int screenWidth;
        ScreenRect workArea;
        ScreenPoint place;
    } cases[] = {
        {ToolbarSlide::In, 1024, {0, 0, 1024, 768}, {799, 708}},
        {ToolbarSlide::In, 1024, {0, 0, 1024, 748}, {799, 688}},
        {ToolbarSlide::Out, 1024, {0, 0, 1024, 748}, {1021, 688}},
        // A taskbar at the right shrinks the work area but not x.
        {ToolbarSlide::In, 1920, {0, 0, 1860, 1080}, {1695, 1020}},
        // An unreadable work area stays the zero rectangle.
        {ToolbarSlide::In, 1024, {0, 0, 0, 0}, {799, -60}},
    };
    for (const Case& c : cases) {
        ScreenPoint p = ToolbarPlace(c.slide, c.screenWidth, c.workArea, kBarWidth, kReferenceDpi);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
    }
}

TEST(ToolbarPlace, AWiderToolbarRestsFlushWithTheRightEdge) {
    struct Case {
        int toolbarWidth;
        int x;
    } cases[] = {{224, 799}, {225, 799}, {226, 798}, {260, 764}, {1024, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToolbarPlace(ToolbarSlide::In, 1024, {0, 0, 1024, 768}, c.toolbarWidth, 96).x,
                  c.x)
            << c.toolbarWidth;
        // Out, only the strip shows, however wide the toolbar.
        EXPECT_EQ(ToolbarPlace(ToolbarSlide::Out, 1024, {0, 0, 1024, 768}, c.toolbarWidth, 96).x,
                  1021);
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
