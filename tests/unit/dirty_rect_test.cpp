#include <gtest/gtest.h>

#include "drawing/dirty_rect.h"

namespace {

TEST(SegmentDirtyRect, GrowsByHalfThePenAndTheFringeAndClipsToTheCanvas) {
    struct Case {
        CanvasPoint from;
        CanvasPoint to;
        int width;
        CanvasRect rect;
    } cases[] = {
        // Pen, pencil and brush: half the width rounded up, plus 2.
        {{100, 100}, {110, 104}, 1, {97, 97, 114, 108}},
        {{100, 100}, {110, 104}, 5, {95, 95, 116, 110}},
        {{100, 100}, {110, 104}, 15, {90, 90, 121, 115}},
        // The end points' order does not matter.
        {{110, 104}, {100, 100}, 15, {90, 90, 121, 115}},
        // A press with no move covers the pen's round around the point.
        {{50, 60}, {50, 60}, 5, {45, 55, 56, 66}},
        // Widths the DPI scales to.
        {{100, 100}, {100, 100}, 2, {97, 97, 104, 104}},
        {{100, 100}, {100, 100}, 30, {83, 83, 118, 118}},
        // Across the canvas's edges the rectangle stops there.
        {{-20, 5}, {10, 5}, 15, {0, 0, 21, 16}},
        {{1015, 760}, {1023, 767}, 15, {1005, 750, 1024, 768}},
        // Wholly outside: nothing to present.
        {{-100, -100}, {-50, -80}, 15, {0, 0, 0, 0}},
        {{2000, 100}, {2100, 100}, 1, {1024, 97, 1024, 104}},
        // Far-off cursor values do not overflow.
        {{-2147483647, 0}, {2147483647, 0}, 15, {0, 0, 1024, 11}},
    };
    for (const Case& c : cases) {
        CanvasRect r = SegmentDirtyRect(c.from, c.to, c.width, 1024, 768);
        EXPECT_EQ(r, c.rect) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y
                             << " width " << c.width << ": " << r.left << " " << r.top << " "
                             << r.right << " " << r.bottom;
    }
}

TEST(SegmentDirtyRect, EmptyOnlyWhenNothingOfTheSegmentCanBeOnTheCanvas) {
    EXPECT_TRUE(SegmentDirtyRect({-100, -100}, {-50, -80}, 15, 1024, 768).Empty());
    EXPECT_TRUE(SegmentDirtyRect({2000, 100}, {2100, 100}, 1, 1024, 768).Empty());
    // The brush's edge reaches in from just outside.
    EXPECT_FALSE(SegmentDirtyRect({-9, 100}, {-9, 200}, 15, 1024, 768).Empty());
    EXPECT_TRUE(SegmentDirtyRect({-11, 100}, {-11, 200}, 15, 1024, 768).Empty());
}

TEST(UnionRect, HoldsBothAndIgnoresTheEmpty) {
    struct Case {
        CanvasRect a;
        CanvasRect b;
        CanvasRect both;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 30}, {0, 0, 20, 30}},
        {{40, 50, 60, 70}, {0, 0, 0, 0}, {40, 50, 60, 70}},
        {{0, 0, 0, 0}, {40, 50, 60, 70}, {40, 50, 60, 70}},
        {{1024, 97, 1024, 104}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnionRect(c.a, c.b), c.both);
    }
}

}  // namespace
