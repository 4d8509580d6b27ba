#include "drawing/page_pictures.h"

#include <algorithm>

namespace {

// A page as the canvas shows it has nothing but its background.
bool CanvasBlank(const History& page, PixelView canvas) {
    uint32_t background = page.CurrentBackground().pixel;
    const uint32_t* begin = canvas.pixels;
    const uint32_t* end = begin + size_t(canvas.width) * size_t(canvas.height);
    return std::all_of(begin, end, [background](uint32_t p) { return p == background; });
}

bool Blank(const History& page, bool onCanvas, PixelView canvas) {
    return onCanvas ? CanvasBlank(page, canvas) : page.StowedBlank();
}

// Adds the pages of `set`, unless it is one page with nothing on it.
// `shown`: the set is the one on the canvas.
bool AddSet(std::vector<PageToWrite>& out, const PageSet& set, BoardView view, size_t desktopSet,
            bool shown, PixelView canvas) {
    auto onCanvas = [&](size_t index) { return shown && index == set.ShownIndex(); };
    if (set.Count() == 1 && Blank(set.Page(0), onCanvas(0), canvas)) {
        return false;
    }
    for (size_t index = 0; index < set.Count(); ++index) {
        out.push_back({view, desktopSet, index, set.Count(), &set.Page(index), onCanvas(index)});
    }
    return true;
}

void AppendNumber(std::u16string& text, uint64_t number, size_t width) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + number % 10));
        number /= 10;
    } while (number > 0);
    if (digits.size() < width) {
        text.append(width - digits.size(), u'0');
    }
    text += digits;
}

size_t DigitsOf(uint64_t number) {
    size_t digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameFileName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

void ToPicturePixels(uint32_t* pixels, size_t count, BoardView view) {
    for (size_t i = 0; i < count; ++i) {
        pixels[i] = PicturePixel(pixels[i], view);
    }
}

std::vector<PageToWrite> PagesToWrite(const ViewPages& pages, const WindowPages& windows,
                                      PixelView canvas) {
    std::vector<PageToWrite> out;
    auto shows = [&](BoardView view) { return pages.View() == view; };
    size_t desktopSets = 0;
    if (AddSet(out, pages.Of(BoardView::Desktop), BoardView::Desktop, desktopSets,
               shows(BoardView::Desktop), canvas)) {
        ++desktopSets;
    }
    for (const PageSet* set : windows.SetsAside()) {
        if (AddSet(out, *set, BoardView::Desktop, desktopSets, false, canvas)) {
            ++desktopSets;
        }
    }
    for (BoardView board : {BoardView::WhiteBoard, BoardView::BlackBoard}) {
        AddSet(out, pages.Of(board), board, 0, shows(board), canvas);
    }
    return out;
}

void DrawPageToWrite(const PageToWrite& page, PixelView canvas, uint32_t* out) {
    if (page.onCanvas) {
        std::copy_n(canvas.pixels, size_t(canvas.width) * size_t(canvas.height), out);
    } else {
        page.page->DrawStowed(out, canvas.width, canvas.height);
    }
}

std::u16string PictureFileName(const ExportTime& time, const PageToWrite& page) {
    std::u16string name = u"墨迹 ";
    AppendNumber(name, uint64_t(time.year), 4);
    AppendNumber(name, uint64_t(time.month), 2);
    AppendNumber(name, uint64_t(time.day), 2);
    name += u'-';
    AppendNumber(name, uint64_t(time.hour), 2);
    AppendNumber(name, uint64_t(time.minute), 2);
    AppendNumber(name, uint64_t(time.second), 2);
    switch (page.view) {
        case BoardView::WhiteBoard:
            name += u" 白板";
            break;
        case BoardView::BlackBoard:
            name += u" 黑板";
            break;
        case BoardView::Desktop:
            name += u" 桌面";
            if (page.desktopSet > 0) {
                AppendNumber(name, page.desktopSet + 1, 1);
            }
            break;
    }
    name += u" 第";
    AppendNumber(name, page.index + 1, std::max<size_t>(2, DigitsOf(page.count)));
    name += u"页.png";
    return name;
}

std::u16string FreeFileName(std::u16string_view name, const std::vector<std::u16string>& taken) {
    auto isTaken = [&taken](std::u16string_view candidate) {
        return std::any_of(taken.begin(), taken.end(), [candidate](const std::u16string& other) {
            return SameFileName(candidate, other);
        });
    };
    if (!isTaken(name)) {
        return std::u16string(name);
    }
    size_t dot = name.rfind(u'.');
    std::u16string_view stem = name.substr(0, dot);
    std::u16string_view extension =
        dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
    // One more than the names taken is always enough.
    for (uint64_t n = 2;; ++n) {
        std::u16string candidate(stem);
        candidate += u'-';
        AppendNumber(candidate, n, 1);
        candidate += extension;
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}
