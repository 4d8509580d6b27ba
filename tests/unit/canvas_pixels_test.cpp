#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/canvas_pixels.h"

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

TEST(Premultiplied, ScalesEachColourByTheAlphaRoundedToTheNearest) {
    struct Case {
        uint32_t argb;
        uint32_t premultiplied;
    } cases[] = {
        {0x03FF0000, 0x03030000},  // the backdrop: red at alpha 3
        {0xFF123456, 0xFF123456},  // opaque: unchanged
        {0x00FFFFFF, 0x00000000},  // transparent: nothing left
        {0x80FF8040, 0x80804020},  // 255*128/255 = 128, 128*128/255 = 64.25
        {0x78FF0000, 0x78780000},  // the brush's alpha 120 on red
        {0x0201FF7F, 0x02000201},  // 1*2/255 rounds down, 127*2/255 = 0.996 up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Premultiplied(c.argb), c.premultiplied) << std::hex << c.argb;
    }
}

TEST(UniformPixel, GivesThePremultipliedPixelOnlyWhenAllAreTheSame) {
    constexpr uint32_t kRed = 0x03FF0000;
    // 3 wide, rows 4 apart: the fourth pixel of each row lies outside the
    // picture and may hold anything.
    std::vector<uint32_t> rows = {kRed, kRed, kRed, 1, kRed, kRed, kRed, 2};
    EXPECT_EQ(UniformPixel(rows.data(), 3, 2, 4), 0x03030000u);
    struct Case {
        const char* what;
        size_t changed;
    } cases[] = {
        {"first", 0}, {"last of the first row", 2}, {"first of the last row", 4}, {"last", 6}};
    for (const Case& c : cases) {
        std::vector<uint32_t> odd = rows;
        // One step of alpha alone makes it another pixel.
        odd[c.changed] = 0x04FF0000;
        EXPECT_EQ(UniformPixel(odd.data(), 3, 2, 4), std::nullopt) << c.what;
    }
    EXPECT_EQ(UniformPixel(rows.data(), 0, 2, 4), std::nullopt);
    EXPECT_EQ(UniformPixel(rows.data(), 3, 0, 4), std::nullopt);
    EXPECT_EQ(UniformPixel(nullptr, 3, 2, 4), std::nullopt);
}

// The laser laid over the canvas as the overlay presents it: where the
// layer holds nothing, the canvas's own bytes; opaque at full strength, the
// layer's; between, premultiplied "over", and nothing outside the part.
TEST(ComposeOver, LaysTheLayerOverTheCanvasAtItsStrengthInThePartOnly) {
    struct Case {
        const char* what;
        uint32_t under;
        uint32_t over;
        uint8_t strength;
        uint32_t out;
    } cases[] = {
        {"nothing over", 0x03030000, 0, 255, 0x03030000},
        {"opaque at full", 0x03030000, 0xFF00FF00, 255, 0xFF00FF00},
        {"opaque at none", 0x03030000, 0xFF00FF00, 0, 0x03030000},
        {"opaque at half", 0xFF0000FF, 0xFF00FF00, 128, 0xFF00807F},
        {"glow over ink", 0xFF0000FF, 0x3C3C0000, 255, 0xFF3C00C3},
        {"glow over the tint", 0x03030000, 0x3C3C0000, 255, 0x3E3E0000},
    };
    for (const Case& c : cases) {
        uint32_t under[9];
        uint32_t over[9];
        uint32_t out[9];
        for (int i = 0; i < 9; ++i) {
            under[i] = c.under;
            over[i] = c.over;
            out[i] = 0x12345678;
        }
        ComposeOver(under, over, out, 3, 1, 1, 2, 2, c.strength);
        EXPECT_EQ(out[4], c.out) << c.what;
        EXPECT_EQ(out[0], 0x12345678u) << c.what << ": outside the part";
        EXPECT_EQ(out[5], 0x12345678u) << c.what << ": outside the part";
    }
}

}  // namespace
