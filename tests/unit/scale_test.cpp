#include <gtest/gtest.h>

#include "base/scale.h"
#include "drawing/tools.h"
#include "settings/credit_area.h"
#include "toolbar/faces.h"
#include "toolbar/placement.h"
#include "overlay/pens.h"

namespace {

TEST(Scaled, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    struct Case {
        int px;
        int dpi;
        int scaled;
    } cases[] = {
        {0, 144, 0},    {1, 96, 1},     {1, 120, 1},   {1, 144, 2},      // 1.5 up
        {3, 120, 4},    {-3, 120, -4},  {38, 120, 48}, {-38, 120, -48},  // 47.5 away from 0
        {225, 96, 225}, {-60, 96, -60}, {7, 72, 5},    {1000000, 192, 2000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scaled(c.px, c.dpi), c.scaled) << c.px << " at " << c.dpi;
    }
}

// Every length that follows the DPI, at the reference and at 125, 150 and
// 200 %. The 96 row is what the program always had.
TEST(Scaled, EveryMeasureAtEachUsualDpi) {
    struct Case {
        int dpi;
        int slidOutStrip, aboveWorkAreaBottom, holdMargin;
        int faceImage, faceDrawn, swatchInset;
        int creditRight, creditAboveBelow;
        int pen, pencil, brush;
    } cases[] = {
        {96, 3, 60, 10, 38, 32, 5, 4, 2, 1, 5, 15},
        {120, 4, 75, 13, 48, 40, 6, 5, 3, 1, 6, 19},
        {144, 5, 90, 15, 57, 48, 8, 6, 3, 2, 8, 23},
        {192, 6, 120, 20, 76, 64, 10, 8, 4, 2, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const ScreenRect work{0, 0, 1920, 1040};
        ScreenPoint out = ToolbarPlace(ToolbarSlide::Out, 1920, 1080, work, 300, c.dpi, 0);
        EXPECT_EQ(1920 - out.x, c.slidOutStrip);
        EXPECT_EQ(1040 - out.y, c.aboveWorkAreaBottom);
        const ScreenRect window{1000, 500, 1200, 600};
        EXPECT_TRUE(PointerHoldsToolbar(window, {1000 - c.holdMargin, 550}, c.dpi));
        EXPECT_FALSE(PointerHoldsToolbar(window, {999 - c.holdMargin, 550}, c.dpi));
        EXPECT_TRUE(PointerHoldsToolbar(window, {1199 + c.holdMargin, 599 + c.holdMargin}, c.dpi));
        EXPECT_FALSE(PointerHoldsToolbar(window, {1200 + c.holdMargin, 550}, c.dpi));
        EXPECT_FALSE(PointerHoldsToolbar(window, {1100, 600 + c.holdMargin}, c.dpi));

        EXPECT_EQ(FaceImageSize(c.dpi), c.faceImage);
        EXPECT_EQ(FaceDrawnSize(c.dpi), c.faceDrawn);
        EXPECT_EQ(SwatchInset(c.dpi), c.swatchInset);

        ClientRect area = CreditArea({20, 150, 110, 185}, c.dpi);
        EXPECT_EQ(area.left, 20);
        EXPECT_EQ(area.right, 110 + c.creditRight);
        EXPECT_EQ(area.top, 150 - c.creditAboveBelow);
        EXPECT_EQ(area.bottom, 185 + c.creditAboveBelow);

        EXPECT_EQ(StrokePenFor(ToolMode::Pen, 0, c.dpi).width, c.pen);
        EXPECT_EQ(StrokePenFor(ToolMode::Pencil, 0, c.dpi).width, c.pencil);
        EXPECT_EQ(StrokePenFor(ToolMode::Brush, 0, c.dpi).width, c.brush);
    }
}

}  // namespace
