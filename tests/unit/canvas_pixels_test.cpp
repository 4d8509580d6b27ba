#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "overlay/canvas_pixels.h"

namespace {

constexpr uint32_t kFill = 0x03030000;

// A picture whose every pixel tells its own place.
std::vector<uint32_t> Numbered(int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(y) << 16 | uint32_t(x);
        }
    }
    return pixels;
}

TEST(CopyOverlapAndFill, KeepsEachPixelAtItsPlaceAndFillsTheRest) {
    struct Case {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {4, 3, 4, 3},  // the same size
        {4, 3, 6, 5},  // larger both ways
        {6, 5, 4, 3},  // smaller both ways: cut
        {6, 3, 4, 5},  // narrower and taller
        {4, 5, 6, 3},  // wider and lower
        {1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth
                                        << "x" << c.toHeight);
        std::vector<uint32_t> from = Numbered(c.fromWidth, c.fromHeight);
        std::vector<uint32_t> to(size_t(c.toWidth) * size_t(c.toHeight), 0xDEADBEEF);
        CopyOverlapAndFill(from.data(), c.fromWidth, c.fromHeight, to.data(), c.toWidth, c.toHeight,
                           kFill);
        for (int y = 0; y < c.toHeight; ++y) {
            for (int x = 0; x < c.toWidth; ++x) {
                bool kept = x < c.fromWidth && y < c.fromHeight;
                uint32_t want = kept ? (uint32_t(y) << 16 | uint32_t(x)) : kFill;
                ASSERT_EQ(to[size_t(y) * size_t(c.toWidth) + size_t(x)], want) << x << "," << y;
            }
        }
    }
}

TEST(CopyOverlapAndFill, WithNothingToCopyFillsEverything) {
    std::vector<uint32_t> to(12, 0);
    CopyOverlapAndFill(nullptr, 0, 0, to.data(), 4, 3, kFill);
    EXPECT_EQ(to, std::vector<uint32_t>(12, kFill));
}

}  // namespace
