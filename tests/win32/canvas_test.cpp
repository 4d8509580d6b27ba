/*
 * Tests the overlay's canvas, a 32-bit buffer of premultiplied pixels that starts zeroed.
 * DrawBackdrop and FillWithBackdropColour give the same single backdrop colour, with a GDI+
 * graphics or without one. GDI+ lines then blend onto it or clear it. LoadPngResource loads the
 * backdrop PNG and leaves its output untouched when it fails. Each fixture test gets a fresh 200
 * by 120 canvas, released in TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/gdi.h"
#include "overlay/canvas.h"
#include "res/resource.h"

namespace {

// Canvas pixels are blue, green, red, alpha from the lowest byte up.
constexpr DWORD Bgra(int red, int green, int blue, int alpha) {
    // Bgra(3, 0, 0, 3) gives 0x03030000.
    return DWORD(blue) | DWORD(green) << 8 | DWORD(red) << 16 | DWORD(alpha) << 24;
}

class CanvasTest : public testing::Test {
protected:
    void SetUp() override { canvas_ = CreateCanvas(kWidth, kHeight); }
    void TearDown() override { ReleaseCanvas(canvas_); }

    DWORD Pixel(int x, int y) const {
        // Rows are exactly kWidth pixels with no padding, as this indexing requires.
        return static_cast<const DWORD*>(canvas_.bits)[y * kWidth + x];
    }

    void DrawLine(Gdiplus::ARGB colour, float width, int x1, int y1, int x2, int y2) {
        // The graphics is released at the end of the scope, before the test reads the pixels.
        OwnedGraphics graphics(OpenCanvasGraphics(canvas_));
        ASSERT_TRUE(graphics);
        // Antialiasing makes the line's edges only partly cover their pixels.
        gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
        OwnedPen pen;
        gdip::GdipCreatePen1(colour, width, Gdiplus::UnitWorld, pen.out());
        ASSERT_TRUE(pen);
        gdip::GdipDrawLineI(graphics, pen, x1, y1, x2, y2);
    }

    void FillBackdrop() {
        OwnedGraphics graphics(OpenCanvasGraphics(canvas_));
        DrawBackdrop(canvas_, graphics);
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    Canvas canvas_ = {};
};

TEST_F(CanvasTest, StartsFullyTransparent) {
    ASSERT_NE(canvas_.bits, nullptr);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Pixel(x, y), 0u) << x << "," << y;
        }
    }
}

// At alpha 3, premultiplied pure red has a red byte of 3.
TEST_F(CanvasTest, BackdropIsPremultipliedRedAtAlpha3EverywhereEdgesIncluded) {
    FillBackdrop();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Pixel(x, y), Bgra(3, 0, 0, 3)) << x << "," << y;
        }
    }
}

// The backdrop is one colour, so the fill that replaced the stretch must give
// the stretch's bytes exactly, on a canvas that is no multiple of the image.
// The overlay shows its canvas filled with the backdrop's colour before the
// picture is decoded; the decode must then find nothing to change.
TEST_F(CanvasTest, ThePictureDecodesToTheColourTheOverlayShowsBeforeDecodingIt) {
    FillWithBackdropColour(canvas_);
    std::vector<DWORD> before(static_cast<const DWORD*>(canvas_.bits),
                              static_cast<const DWORD*>(canvas_.bits) + kWidth * kHeight);
    OwnedGraphics graphics(OpenCanvasGraphics(canvas_));
    EXPECT_TRUE(DrawBackdrop(canvas_, graphics));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Pixel(x, y), before[y * kWidth + x]) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, BackdropEqualsTheImageStretchedOverTheCanvasByteForByte) {
    FillBackdrop();
    Canvas stretched = CreateCanvas(kWidth, kHeight);
    {
        OwnedGraphics graphics(OpenCanvasGraphics(stretched));
        OwnedImage image;
        ASSERT_TRUE(LoadPngResource(IDR_BACKDROP, "PNG", image.out()));
        gdip::GdipDrawImageRectI(graphics, image, 0, 0, kWidth + 6, kHeight + 6);
    }
    // GDI may batch drawing into a DIB section; the flush makes the bits current before they are
    // compared.
    GdiFlush();
    const auto* want = static_cast<const DWORD*>(stretched.bits);
    int differ = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        differ += static_cast<const DWORD*>(canvas_.bits)[i] != want[i];
    }
    EXPECT_EQ(differ, 0) << "stretched reads " << std::hex << want[0];
    ReleaseCanvas(stretched);
}

TEST_F(CanvasTest, WithoutGraphicsTheBackdropColourIsFilledInByHand) {
    // A null graphics takes the hand-filled path and must give the same bytes.
    DrawBackdrop(canvas_, nullptr);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Pixel(x, y), Bgra(3, 0, 0, 3)) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, OpaqueStrokeKeepsFullAlpha) {
    FillBackdrop();
    DrawLine(0xFFFF0000, 5, 20, 60, 180, 60);
    // The line's centre is fully covered, so it is opaque red; a point 30 pixels away keeps the
    // backdrop.
    EXPECT_EQ(Pixel(100, 60), Bgra(255, 0, 0, 255));
    EXPECT_EQ(Pixel(100, 30), Bgra(3, 0, 0, 3)) << "away from the line";
}

TEST_F(CanvasTest, TranslucentStrokesBuildUpWhereTheyOverlap) {
    FillBackdrop();
    DrawLine(0x78FF0000, 15, 20, 40, 180, 40);
    DWORD once = Pixel(100, 40);
    DrawLine(0x78FF0000, 15, 100, 10, 100, 110);
    DWORD twice = Pixel(100, 40);
    int alphaOnce = once >> 24;
    int alphaTwice = twice >> 24;
    // 120 over alpha 3 gives about 122; a second layer about 180.
    EXPECT_GE(alphaOnce, 120);
    EXPECT_LE(alphaOnce, 125);
    EXPECT_GT(alphaTwice, alphaOnce + 40);
    // Pure red premultiplied: the red byte equals the alpha byte.
    EXPECT_EQ((twice >> 16) & 0xFF, DWORD(alphaTwice));
    // The blue and green bytes stay zero.
    EXPECT_EQ(twice & 0xFFFF, 0u);
}

TEST_F(CanvasTest, ClearReplacesEverythingWithRedAtAlpha1) {
    FillBackdrop();
    DrawLine(0xFFFF0000, 15, 20, 60, 180, 60);
    {
        OwnedGraphics graphics(OpenCanvasGraphics(canvas_));
        // Clear replaces the pixels rather than blending over them, so alpha 1 red is stored as
        // red 1.
        gdip::GdipGraphicsClear(graphics, 0x01FF0000);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Pixel(x, y), Bgra(1, 0, 0, 1)) << x << "," << y;
        }
    }
}

TEST(LoadPngResource, LoadsTheBackdropAndRefusesAMissingResource) {
    Gdiplus::GpImage* image = nullptr;
    ASSERT_TRUE(LoadPngResource(IDR_BACKDROP, "PNG", &image));
    OwnedImage owned(image);
    UINT width = 0;
    UINT height = 0;
    gdip::GdipGetImageWidth(image, &width);
    gdip::GdipGetImageHeight(image, &height);
    EXPECT_EQ(width, 1035u);
    EXPECT_EQ(height, 768u);

    // This pointer is never dereferenced; it only shows whether a failed load writes its output.
    auto* sentinel = reinterpret_cast<Gdiplus::GpImage*>(0x1234);
    Gdiplus::GpImage* untouched = sentinel;
    // Fails with an id that has no resource, and again with the right id under the wrong type.
    EXPECT_FALSE(LoadPngResource(999, "PNG", &untouched));
    EXPECT_FALSE(LoadPngResource(IDR_BACKDROP, "JPEG", &untouched));
    EXPECT_EQ(untouched, sentinel);
}

}  // namespace
