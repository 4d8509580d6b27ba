#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "overlay/eraser_cursor.h"

namespace {

// The cursor's image as the system keeps it: size, hot spot, its pixels,
// top-down, blue-green-red-alpha, and its AND mask, true where the screen
// shows through.
struct CursorImage {
    int width = 0;
    int height = 0;
    DWORD hotX = 0;
    DWORD hotY = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> mask;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool ShowsThrough(int x, int y) const {
        return (mask[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
    }
};

CursorImage Read(HCURSOR cursor) {
    CursorImage image;
    ICONINFO info = {};
    if (!GetIconInfo(cursor, &info)) {
        return image;
    }
    OwnedBitmap colour(info.hbmColor);
    OwnedBitmap mask(info.hbmMask);
    BITMAP bitmap = {};
    GetObjectA(colour, sizeof bitmap, &bitmap);
    image.width = bitmap.bmWidth;
    image.height = bitmap.bmHeight;
    image.hotX = info.xHotspot;
    image.hotY = info.yHotspot;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    BITMAPINFO want = {};
    want.bmiHeader.biSize = sizeof want.bmiHeader;
    want.bmiHeader.biWidth = image.width;
    want.bmiHeader.biHeight = -image.height;
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 32;
    want.bmiHeader.biCompression = BI_RGB;
    WindowDc screen(nullptr);
    GetDIBits(screen, colour, 0, UINT(image.height), image.pixels.data(), &want, DIB_RGB_COLORS);
    // A colour cursor's mask is the AND mask alone, of the image's size.
    image.mask.resize(image.pixels.size());
    GetDIBits(screen, mask, 0, UINT(image.height), image.mask.data(), &want, DIB_RGB_COLORS);
    return image;
}

class EraserCursorTest : public testing::Test {
protected:
    void TearDown() override {
        DestroyEraserCursor();
        gApp.dpi = kReferenceDpi;
    }
};

// A ring of the tip's diameter about the hot spot: black on its rim, white
// just inside, clear in the middle and the corners, in the colours and in
// the mask alike; made anew for another DPI.
TEST_F(EraserCursorTest, IsARingOfTheTipsSizeAboutItsHotSpotAtEachDpi) {
    struct Case {
        int dpi;
        int size;
        int band;
    } cases[] = {{96, 32, 1}, {144, 48, 2}};
    HCURSOR previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        gApp.dpi = c.dpi;
        HCURSOR cursor = EraserCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_NE(cursor, previous);
        EXPECT_EQ(EraserCursor(), cursor) << "made again at the same DPI";
        previous = cursor;

        CursorImage image = Read(cursor);
        ASSERT_EQ(image.width, c.size);
        ASSERT_EQ(image.height, c.size);
        int middle = c.size / 2;
        EXPECT_EQ(image.hotX, DWORD(middle));
        EXPECT_EQ(image.hotY, DWORD(middle));
        for (auto [x, y] : {std::pair{0, middle}, {c.size - 1, middle}, {middle, 0}}) {
            EXPECT_EQ(image.At(x, y), 0xFF000000u) << "rim at " << x << "," << y;
        }
        EXPECT_EQ(image.At(c.band + c.band / 2, middle), 0xFFFFFFFFu) << "inside the rim";
        EXPECT_EQ(image.At(middle, middle) >> 24, 0u) << "the middle";
        EXPECT_EQ(image.At(0, 0) >> 24, 0u) << "the corner";

        int last = c.size - 1;
        for (auto [x, y] :
             {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {middle, middle}}) {
            EXPECT_TRUE(image.ShowsThrough(x, y)) << "mask at " << x << "," << y;
        }
        for (auto [x, y] : {std::pair{0, middle}, {middle, last}, {c.band + c.band / 2, middle}}) {
            EXPECT_FALSE(image.ShowsThrough(x, y)) << "mask on the ring at " << x << "," << y;
        }
    }
}

}  // namespace
