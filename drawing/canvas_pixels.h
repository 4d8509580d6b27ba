// Pixel arithmetic of the canvas, apart from any platform.
#pragma once

#include <cstdint>
#include <optional>

// Writes into `to` (toWidth x toHeight, rows top-down and packed) the part
// of `from` (fromWidth x fromHeight, likewise) that both sizes share, each
// pixel at its own place, and `fill` everywhere else.
void CopyOverlapAndFill(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                        int toWidth, int toHeight, uint32_t fill);

// A straight-alpha pixel, alpha in the top byte then red, green and blue,
// as a decoded image gives it, premultiplied the way the canvas holds its
// pixels: each colour scaled by alpha / 255, rounded to the nearest.
constexpr uint32_t Premultiplied(uint32_t argb) {
    uint32_t alpha = argb >> 24;
    auto scaled = [alpha](uint32_t colour) { return (colour * alpha + 127) / 255; };
    return alpha << 24 | scaled(argb >> 16 & 0xFF) << 16 | scaled(argb >> 8 & 0xFF) << 8 |
           scaled(argb & 0xFF);
}

// The one pixel of a picture whose pixels are all the same, premultiplied;
// nothing when two differ or the picture is empty. Rows are `stride` pixels
// apart. Stretched over any canvas, such a picture gives that pixel
// everywhere, so a fill can take the place of the stretch.
std::optional<uint32_t> UniformPixel(const uint32_t* argb, int width, int height, int stride);

// Lays `over` at the given strength (0 to 255) on `under`, both
// premultiplied, into `out`, for the pixels of columns [left, right) in
// rows [top, bottom); all three hold rows `stride` pixels apart. A pixel of
// `over` that is transparent gives `under`'s exactly.
void ComposeOver(const uint32_t* under, const uint32_t* over, uint32_t* out, int stride, int left,
                 int top, int right, int bottom, uint8_t strength);
