#include "drawing/beneath.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The first pixel of cell i of n across a length: cells differ in size by
// one pixel at most, and together cover the length exactly.
int CellStart(int i, int n, int length) {
    return static_cast<int>(static_cast<int64_t>(i) * length / n);
}

bool Overlaps(const CanvasRect& a, const CanvasRect& b) {
    return !a.Empty() && !b.Empty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// The cells whose pixels a window of ours covers, even in part.
std::vector<bool> CoveredCells(const BeneathGrid& grid, int width, int height,
                               std::span<const CanvasRect> ours) {
    std::vector<bool> covered(static_cast<size_t>(grid.columns) * grid.rows, false);
    for (int row = 0; row < grid.rows; ++row) {
        int top = CellStart(row, grid.rows, height);
        int bottom = CellStart(row + 1, grid.rows, height);
        for (int column = 0; column < grid.columns; ++column) {
            CanvasRect cell = {CellStart(column, grid.columns, width), top,
                               CellStart(column + 1, grid.columns, width), bottom};
            covered[static_cast<size_t>(row) * grid.columns + column] =
                std::any_of(ours.begin(), ours.end(),
                            [&](const CanvasRect& window) { return Overlaps(cell, window); });
        }
    }
    return covered;
}

}  // namespace

BeneathGrid GridFor(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {0, 0};
    }
    int columns = std::min(width, kBeneathColumns);
    int64_t rows = (static_cast<int64_t>(height) * columns + width / 2) / width;
    rows = std::clamp<int64_t>(rows, 1, std::min(height, 2 * kBeneathColumns));
    return {columns, static_cast<int>(rows)};
}

BeneathPicture ShrinkScreen(const uint32_t* pixels, int width, int height, int stride,
                            std::span<const CanvasRect> ours) {
    BeneathPicture picture;
    BeneathGrid grid = GridFor(width, height);
    if (!pixels || grid.columns == 0 || stride < width) {
        return picture;
    }
    picture.screenWidth = width;
    picture.screenHeight = height;
    picture.columns = grid.columns;
    picture.rows = grid.rows;
    picture.colours.resize(static_cast<size_t>(grid.columns) * grid.rows * 3);
    picture.covered = CoveredCells(grid, width, height, ours);

    // One pass over the screen, row by row; a cell's sums stay below 2^32
    // for cells of up to 16 million pixels.
    std::vector<int> columnOf(static_cast<size_t>(width));
    for (int column = 0; column < grid.columns; ++column) {
        for (int x = CellStart(column, grid.columns, width);
             x < CellStart(column + 1, grid.columns, width); ++x) {
            columnOf[static_cast<size_t>(x)] = column;
        }
    }
    std::vector<uint32_t> sums(static_cast<size_t>(grid.columns) * 3);
    for (int row = 0; row < grid.rows; ++row) {
        int top = CellStart(row, grid.rows, height);
        int bottom = CellStart(row + 1, grid.rows, height);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = top; y < bottom; ++y) {
            const uint32_t* line = pixels + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                uint32_t pixel = line[x];
                uint32_t* sum = &sums[static_cast<size_t>(columnOf[static_cast<size_t>(x)]) * 3];
                sum[0] += (pixel >> 16) & 0xFF;
                sum[1] += (pixel >> 8) & 0xFF;
                sum[2] += pixel & 0xFF;
            }
        }
        for (int column = 0; column < grid.columns; ++column) {
            uint32_t count =
                static_cast<uint32_t>(bottom - top) * (CellStart(column + 1, grid.columns, width) -
                                                       CellStart(column, grid.columns, width));
            for (int channel = 0; channel < 3; ++channel) {
                uint32_t sum = sums[static_cast<size_t>(column) * 3 + channel];
                picture.colours[(static_cast<size_t>(row) * grid.columns + column) * 3 + channel] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return picture;
}

void CoverInk(BeneathPicture& picture, const uint32_t* canvas, int canvasWidth, int canvasHeight,
              uint32_t background) {
    if (picture.Empty() || !canvas) {
        return;
    }
    int width = std::min(picture.screenWidth, canvasWidth);
    int height = std::min(picture.screenHeight, canvasHeight);
    for (int row = 0; row < picture.rows; ++row) {
        int top = CellStart(row, picture.rows, picture.screenHeight);
        int bottom = std::min(CellStart(row + 1, picture.rows, picture.screenHeight), height);
        for (int column = 0; column < picture.columns; ++column) {
            size_t cell = static_cast<size_t>(row) * picture.columns + column;
            int left = CellStart(column, picture.columns, picture.screenWidth);
            int right =
                std::min(CellStart(column + 1, picture.columns, picture.screenWidth), width);
            for (int y = top; y < bottom && !picture.covered[cell]; ++y) {
                const uint32_t* line = canvas + static_cast<size_t>(y) * canvasWidth;
                picture.covered[cell] =
                    std::any_of(line + left, line + std::max(left, right),
                                [&](uint32_t pixel) { return pixel != background; });
            }
        }
    }
}

namespace {

// The cells neither picture covers, and those where a colour moved by more
// than `tolerance`.
BeneathComparison CompareWithin(const BeneathPicture& a, const BeneathPicture& b, int tolerance) {
    BeneathComparison result = {0, 0};
    if (a.Empty() || b.Empty() || a.screenWidth != b.screenWidth ||
        a.screenHeight != b.screenHeight || a.columns != b.columns || a.rows != b.rows) {
        return result;
    }
    size_t cells = static_cast<size_t>(a.columns) * a.rows;
    for (size_t cell = 0; cell < cells; ++cell) {
        if (a.covered[cell] || b.covered[cell]) {
            continue;
        }
        ++result.compared;
        for (size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(a.colours[cell * 3 + channel] - b.colours[cell * 3 + channel]) >
                tolerance) {
                ++result.differing;
                break;
            }
        }
    }
    return result;
}

}  // namespace

BeneathComparison Compare(const BeneathPicture& a, const BeneathPicture& b) {
    return CompareWithin(a, b, kCellTolerance);
}

bool SameBeneath(const BeneathPicture& a, const BeneathPicture& b) {
    BeneathComparison comparison = Compare(a, b);
    return comparison.compared > 0 &&
           comparison.differing <= MostDifferingCells(comparison.compared);
}

bool ShowsOverlay(const BeneathPicture& grab, const BeneathPicture& overlayOverBlack) {
    // A 16-bit display keeps five bits of a channel: a step of 8.
    constexpr int kRounding = 8;
    BeneathComparison comparison = CompareWithin(grab, overlayOverBlack, kRounding);
    return comparison.compared > 0 && comparison.differing == 0;
}

std::optional<size_t> MatchingPicture(const BeneathPicture& now,
                                      std::span<const BeneathPicture* const> pictures,
                                      size_t preferred) {
    std::optional<size_t> best;
    int fewest = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i] || !SameBeneath(now, *pictures[i])) {
            continue;
        }
        int differing = Compare(now, *pictures[i]).differing;
        if (!best || differing < fewest || (differing == fewest && i == preferred)) {
            best = i;
            fewest = differing;
        }
    }
    return best;
}
