#include "drawing/canvas_pixels.h"

#include <algorithm>
#include <cstddef>

void CopyOverlapAndFill(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                        int toWidth, int toHeight, uint32_t fill) {
    int keptWidth = from ? std::max(0, std::min(fromWidth, toWidth)) : 0;
    int keptHeight = from ? std::max(0, std::min(fromHeight, toHeight)) : 0;
    for (int y = 0; y < toHeight; ++y) {
        uint32_t* row = to + size_t(y) * size_t(toWidth);
        int kept = y < keptHeight ? keptWidth : 0;
        if (kept > 0) {
            const uint32_t* source = from + size_t(y) * size_t(fromWidth);
            std::copy(source, source + kept, row);
        }
        std::fill(row + kept, row + toWidth, fill);
    }
}

std::optional<uint32_t> UniformPixel(const uint32_t* argb, int width, int height, int stride) {
    if (!argb || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const uint32_t first = argb[0];
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb + size_t(y) * size_t(stride);
        if (std::any_of(row, row + width, [first](uint32_t pixel) { return pixel != first; })) {
            return std::nullopt;
        }
    }
    return Premultiplied(first);
}

void ComposeOver(const uint32_t* under, const uint32_t* over, uint32_t* out, int stride, int left,
                 int top, int right, int bottom, uint8_t strength) {
    for (int y = top; y < bottom; ++y) {
        size_t row = size_t(y) * size_t(stride);
        for (int x = left; x < right; ++x) {
            size_t i = row + size_t(x);
            uint32_t layer = over[i];
            if (layer == 0) {
                out[i] = under[i];
                continue;
            }
            // Each channel of the layer scaled by the strength, then the
            // canvas beneath by what the scaled layer leaves of it.
            uint32_t scaled = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t channel = (layer >> shift & 0xFF) * strength;
                scaled |= ((channel + 127) / 255) << shift;
            }
            uint32_t rest = 255 - (scaled >> 24);
            uint32_t below = under[i];
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t channel =
                    (scaled >> shift & 0xFF) + ((below >> shift & 0xFF) * rest + 127) / 255;
                result |= std::min<uint32_t>(channel, 255) << shift;
            }
            out[i] = result;
        }
    }
}
