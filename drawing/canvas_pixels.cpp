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
