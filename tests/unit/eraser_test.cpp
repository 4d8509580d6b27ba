#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "drawing/background.h"
#include "drawing/eraser.h"
#include "drawing/history.h"

namespace {

TEST(InsideEraserTip, TakesThePixelsWhoseCentresLieWithinHalfTheTip) {
    struct Case {
        CanvasPoint from;
        CanvasPoint to;
        int tip;
        int x;
        int y;
        bool inside;
    } cases[] = {
        // A tap of 32 takes 32 pixels across, 16 either side of the point.
        {{10, 10}, {10, 10}, 32, 10, 10, true},
        {{10, 10}, {10, 10}, 32, -6, 10, true},
        {{10, 10}, {10, 10}, 32, -7, 10, false},
        {{10, 10}, {10, 10}, 32, 25, 10, true},
        {{10, 10}, {10, 10}, 32, 26, 10, false},
        {{10, 10}, {10, 10}, 32, 10, -6, true},
        {{10, 10}, {10, 10}, 32, 10, 26, false},
        // Round, not square: a corner of the box lies outside.
        {{10, 10}, {10, 10}, 32, 20, 20, true},
        {{10, 10}, {10, 10}, 32, 21, 21, false},
        // An odd tip: a centre exactly on the rim is inside.
        {{0, 0}, {100, 0}, 5, 50, 2, true},
        {{0, 0}, {100, 0}, 5, 50, -3, true},
        {{0, 0}, {100, 0}, 5, 50, 3, false},
        // Beside a segment, and past its ends, round caps.
        {{0, 0}, {100, 0}, 32, 50, 15, true},
        {{0, 0}, {100, 0}, 32, 50, 16, false},
        {{0, 0}, {100, 0}, 32, 50, -16, true},
        {{0, 0}, {100, 0}, 32, 50, -17, false},
        {{0, 0}, {100, 0}, 32, 115, 0, true},
        {{0, 0}, {100, 0}, 32, 116, 0, false},
        // Beside a slanted one: 15.7 and 16.5 from it.
        {{0, 0}, {30, 40}, 32, 2, 29, true},
        {{0, 0}, {30, 40}, 32, 1, 29, false},
        // Points far off the screen do not overflow the arithmetic.
        {{-1000000000, 5}, {1000000000, 5}, 32, 100, 20, true},
        {{-1000000000, 5}, {1000000000, 5}, 32, 100, 21, false},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, 32, 300, 300, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsideEraserTip(c.from, c.to, c.tip, c.x, c.y), c.inside)
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ") tip "
            << c.tip << " pixel " << c.x << "," << c.y;
    }
}

// The whole-number rule against the plain geometry, wherever the two can
// be told apart in floating point.
TEST(InsideEraserTip, AgreesWithTheDistanceToTheSegment) {
    uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int trial = 0; trial < 300; ++trial) {
        CanvasPoint from = {next(80) - 40, next(80) - 40};
        CanvasPoint to = {next(80) - 40, next(80) - 40};
        int tip = 1 + next(48);
        for (int y = -70; y < 70; ++y) {
            for (int x = -70; x < 70; ++x) {
                double px = x + 0.5 - from.x;
                double py = y + 0.5 - from.y;
                double dx = to.x - from.x;
                double dy = to.y - from.y;
                double length2 = dx * dx + dy * dy;
                double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
                double distance = std::hypot(px - t * dx, py - t * dy);
                if (std::abs(distance - tip / 2.0) < 1e-9) {
                    continue;
                }
                ASSERT_EQ(InsideEraserTip(from, to, tip, x, y), distance < tip / 2.0)
                    << "trial " << trial << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(EraseSegment, ChangesOnlyTheTipsPixelsInsideTheClipAndItsPart) {
    constexpr int kWidth = 60;
    constexpr int kHeight = 40;
    struct Case {
        CanvasPoint from;
        CanvasPoint to;
        int tip;
        int clipWidth;
        int clipHeight;
    } cases[] = {
        {{30, 20}, {30, 20}, 32, kWidth, kHeight},
        {{-5, 3}, {70, 38}, 9, kWidth, kHeight},
        {{10, 10}, {50, 30}, 16, 35, 25},
        {{200, 200}, {300, 250}, 32, kWidth, kHeight},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(kWidth * kHeight, 0xAB);
        CanvasRect part = EraseSegment(pixels.data(), kWidth, kHeight, c.from, c.to, c.tip, 7,
                                       c.clipWidth, c.clipHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool erased = x < c.clipWidth && y < c.clipHeight &&
                              InsideEraserTip(c.from, c.to, c.tip, x, y);
                ASSERT_EQ(pixels[y * kWidth + x], erased ? 7u : 0xABu) << x << "," << y;
                bool inPart = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                ASSERT_TRUE(!erased || inPart) << x << "," << y << " outside the part";
            }
        }
    }
}

TEST(ViewAfterBoardKey, ABoardsKeyShowsItOrLeavesItForTheDesktop) {
    using enum BoardView;
    struct Case {
        BoardView current;
        BoardView key;
        BoardView after;
    } cases[] = {
        {Desktop, WhiteBoard, WhiteBoard},    {Desktop, BlackBoard, BlackBoard},
        {WhiteBoard, WhiteBoard, Desktop},    {BlackBoard, BlackBoard, Desktop},
        {BlackBoard, WhiteBoard, WhiteBoard}, {WhiteBoard, BlackBoard, BlackBoard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewAfterBoardKey(c.current, c.key), c.after);
    }
    EXPECT_EQ(BackgroundOf(WhiteBoard).pixel, 0xFFFFFFFFu);
    EXPECT_EQ(BackgroundOf(BlackBoard).pixel, 0xFF000000u);
    EXPECT_EQ(BackgroundOf(Desktop).pixel, 0x01010000u);
}

// The ring lies on the rim of the very disc a tap erases, dark outside
// light, at 96 DPI and at 144.
TEST(EraserCursorShade, ADarkRingOutsideALightOneOnTheRimOfTheTipsDisc) {
    using enum CursorShade;
    struct Case {
        int tip;
        int band;
        int size;
        int x;
        int y;
        CursorShade shade;
    } cases[] = {
        {32, 1, 32, 0, 16, Dark},  {32, 1, 32, 31, 15, Dark},  {32, 1, 32, 1, 16, Light},
        {32, 1, 32, 2, 16, Clear}, {32, 1, 32, 16, 16, Clear}, {32, 1, 32, 0, 0, Clear},
        {32, 1, 32, 16, 0, Dark},  {48, 2, 48, 1, 24, Dark},   {48, 2, 48, 2, 24, Light},
        {48, 2, 48, 3, 23, Light}, {48, 2, 48, 4, 24, Clear},  {33, 1, 34, 1, 17, Dark},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EraserCursorSize(c.tip), c.size) << c.tip;
        EXPECT_EQ(EraserCursorShade(c.tip, c.band, c.x, c.y), c.shade)
            << "tip " << c.tip << " pixel " << c.x << "," << c.y;
        // The dark ring is what a tap at the hot spot erases, less its inside.
        int centre = c.size / 2;
        EXPECT_EQ(
            EraserCursorShade(c.tip, c.band, c.x, c.y) != Clear ||
                InsideEraserTip({centre, centre}, {centre, centre}, c.tip - 4 * c.band, c.x, c.y),
            InsideEraserTip({centre, centre}, {centre, centre}, c.tip, c.x, c.y));
    }
}

}  // namespace
