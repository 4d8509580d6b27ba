// What lay beneath the ink when a page was last shown, kept small, and the
// rule that tells whether the screen beneath still shows the same thing: a
// slide can change without us (a click passed through, a show's timer), and
// its ink must then not stay over a slide it was not drawn on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drawing/dirty_rect.h"

// The screen shrunk to a grid of cells, each the mean colour of its pixels:
// about 9 KB whatever the screen's size, where the screen itself would be
// megabytes a page. A grid 64 cells across keeps a slide's title, its
// pictures and its layout, and lets the pixel noise of a re-drawn slide
// and a moved cursor fall within a few cells.
struct BeneathPicture {
    int screenWidth = 0;
    int screenHeight = 0;
    int columns = 0;
    int rows = 0;
    // Red, green and blue of each cell, row by row.
    std::vector<uint8_t> colours;
    // Cells that a window of ours (the toolbar) covered in part: what lay
    // beneath them is not known, and no comparison looks at them.
    std::vector<bool> covered;

    bool Empty() const { return columns == 0 || rows == 0; }
};

constexpr int kBeneathColumns = 64;

// The grid for a screen of this size: 64 columns (fewer on a screen
// narrower than that) and rows in the screen's proportion.
struct BeneathGrid {
    int columns;
    int rows;
};
BeneathGrid GridFor(int width, int height);

// `pixels`: a top-down picture, `stride` pixels a row, blue in the lowest
// byte as a 32-bit DIB holds it; the fourth byte is not read. `ours`: the
// rectangles of our own windows in it. An empty picture for a screen of no
// size.
BeneathPicture ShrinkScreen(const uint32_t* pixels, int width, int height, int stride,
                            std::span<const CanvasRect> ours);

// The cells where the overlay's canvas holds ink, its pixels unlike
// `background`, are left out of every comparison too: where the grab holds
// the overlay after all (Windows versions that put layered windows in every
// grab, or Wine, which blends them over black), the ink would otherwise
// read as another slide, and the translucent tint elsewhere moves a colour
// by a few levels only. `canvas` is `canvasWidth` pixels a row and at least
// `canvasHeight` rows; only the part the screen shows is read.
void CoverInk(BeneathPicture& picture, const uint32_t* canvas, int canvasWidth, int canvasHeight,
              uint32_t background);

// A cell differs where one of its colours moved by more than this: a
// slide drawn again, scaled or dithered, and a video's compression stay
// within it; text written or taken away in a cell, or another background,
// moves far more.
constexpr int kCellTolerance = 24;

// The cells that may differ while the picture is still the same: a cursor
// that the grab holds and the taskbar's clock cover a few each; one cell
// in 256 beyond that, on a finer grid. A title changed across a slide's
// width, or another background, changes many more.
constexpr int MostDifferingCells(int compared) {
    return compared / 256 > 6 ? compared / 256 : 6;
}

struct BeneathComparison {
    // Cells that neither picture has covered; 0 where the two pictures are
    // of screens or grids of other sizes, or either is empty.
    int compared;
    int differing;
};
BeneathComparison Compare(const BeneathPicture& a, const BeneathPicture& b);

// The same thing lies beneath both.
bool SameBeneath(const BeneathPicture& a, const BeneathPicture& b);

// Whether `grab` shows the overlay itself rather than what lies beneath:
// every cell it shares with `overlayOverBlack` (the canvas shrunk as it is,
// its premultiplied colours being the canvas blended over black) within a
// display's rounding. A grab that holds layered windows (Wine's, which
// blends them over black) then says nothing of the slides, and no page
// must follow it. A slide that is black where the overlay holds no ink is
// taken for the overlay too: the page shown then stays, as where nothing
// can be seen beneath.
bool ShowsOverlay(const BeneathPicture& grab, const BeneathPicture& overlayOverBlack);

// Which of `pictures` shows what lies beneath now: the one with the
// fewest differing cells among those that match, `preferred` (the page that
// was shown) on a tie; none where none matches. A null or empty entry (a
// page never left yet) matches nothing.
std::optional<size_t> MatchingPicture(const BeneathPicture& now,
                                      std::span<const BeneathPicture* const> pictures,
                                      size_t preferred);
