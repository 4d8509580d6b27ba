// Every page of the lesson as a picture file: which pages are written, what
// each file is called, and how a pixel of the canvas reads in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/background.h"
#include "drawing/history.h"
#include "drawing/pages.h"
#include "drawing/window_pages.h"

// A pixel of the canvas, premultiplied, as a picture of its view holds it:
// straight alpha, alpha in the top byte, then red, green and blue. On the
// desktop view the tint alone is no ink and becomes wholly transparent,
// and ink keeps its colour and its translucency; a board is opaque, as the
// screen shows it.
constexpr uint32_t PicturePixel(uint32_t pixel, BoardView view) {
    if (view != BoardView::Desktop) {
        return pixel | 0xFF000000u;
    }
    uint32_t alpha = pixel >> 24;
    if (pixel == kStartTintPixel || pixel == kClearedTintPixel || alpha == 0) {
        return 0;
    }
    auto straight = [alpha](uint32_t colour) {
        uint32_t value = (colour * 255 + alpha / 2) / alpha;
        return value > 255 ? 255 : value;
    };
    return alpha << 24 | straight(pixel >> 16 & 0xFF) << 16 | straight(pixel >> 8 & 0xFF) << 8 |
           straight(pixel & 0xFF);
}

// PicturePixel over `count` pixels, in place.
void ToPicturePixels(uint32_t* pixels, size_t count, BoardView view);

// One page to be written.
struct PageToWrite {
    BoardView view;
    // On the desktop view, which of its sets written, from 0: the desktop
    // view's own first, then those of the other windows, in the order the
    // windows came. 0 on a board.
    size_t desktopSet;
    // The page in its set, from 0, and how many pages the set has.
    size_t index;
    size_t count;
    // Into the pages listed: good until they next change.
    const History* page;
    // The page shown: its pixels are the canvas's.
    bool onCanvas;
};

// Every page of the lesson, in this order: the desktop view's own pages,
// those of the other windows' sets, the white board's, the black board's.
// A set of one page that holds nothing but its background is left out:
// it has nothing to show. `canvas` holds the page shown.
std::vector<PageToWrite> PagesToWrite(const ViewPages& pages, const WindowPages& windows,
                                      PixelView canvas);

// The page's pixels, premultiplied, as the canvas would show them, into
// `out`, which holds canvas.width x canvas.height. Nothing turns: a stowed
// page stays stowed.
void DrawPageToWrite(const PageToWrite& page, PixelView canvas, uint32_t* out);

// The moment of the export, in local time.
struct ExportTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// "墨迹 20261214-031233 白板 第01页.png": the export's time, the view (桌面,
// 白板, 黑板; the desktop's further sets 桌面2, 桌面3, …) and the page, its
// number as wide as its set's count and two digits at least, so that the
// names of one export sort in page order.
std::u16string PictureFileName(const ExportTime& time, const PageToWrite& page);

// `name`, or where a name in `taken` is the same but for the case of its
// ASCII letters (as file names compare), the first of "name-2.png",
// "name-3.png", … that is free.
std::u16string FreeFileName(std::u16string_view name, const std::vector<std::u16string>& taken);
