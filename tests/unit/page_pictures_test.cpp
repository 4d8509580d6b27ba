/*
 * Tests how drawing pages are exported as pictures. PicturePixel turns a canvas pixel into a
 * picture pixel: a tint becomes fully transparent, premultiplied colour is scaled back up, and
 * board fills come out opaque. PictureFileName and FreeFileName build names that sort in page
 * order and that no file in the folder already has. PagesToWrite and DrawPageToWrite list and
 * render every page of each view and desktop set. A Lesson drives real ViewPages and WindowPages
 * with one-letter words, so each listing and each picture can be compared with what the canvas
 * showed at the time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/canvas_pixels.h"
#include "drawing/page_pictures.h"

namespace {

// Encodes each UTF-16 unit on its own as one to three UTF-8 bytes, without combining surrogate
// pairs. This is enough for the BMP names compared and printed here.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(PicturePixel, TintIsNothingInkKeepsItsColourAndBoardsAreOpaque) {
    struct Row {
        const char* what;
        uint32_t canvas;
        BoardView view;
        // picture is the expected output. On the desktop a tint becomes 0, but on a board the same
        // value is treated like any other pixel. For 0x80204060 the alpha is 128, so each channel
        // is scaled by 255/128 and rounded: 0x20 becomes 63.75, then 0x40, and 0x60 becomes
        // 191.25, then 0xBF.
        uint32_t picture;
    } rows[] = {
        {"the start's tint", kStartTintPixel, BoardView::Desktop, 0},
        {"the clear's tint", kClearedTintPixel, BoardView::Desktop, 0},
        {"nothing at all", 0, BoardView::Desktop, 0},
        {"an opaque pen", 0xFFFF0000, BoardView::Desktop, 0xFFFF0000},
        {"an opaque dark pen", 0xFF102030, BoardView::Desktop, 0xFF102030},
        {"a translucent brush, half", 0x80800000, BoardView::Desktop, 0x80FF0000},
        {"a translucent brush, mixed", 0x80204060, BoardView::Desktop, 0x804080BF},
        {"a faint brush", 0x10080400, BoardView::Desktop, 0x10804000},
        {"the white board", kWhiteBoardPixel, BoardView::WhiteBoard, 0xFFFFFFFF},
        {"the black board", kBlackBoardPixel, BoardView::BlackBoard, 0xFF000000},
        {"ink on the white board", 0xFF00FF00, BoardView::WhiteBoard, 0xFF00FF00},
        {"the tint's value on a board is no tint", kStartTintPixel, BoardView::BlackBoard,
         0xFF030000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PicturePixel(row.canvas, row.view), row.picture) << row.what;
    }
    // ToPicturePixels applies the same conversion in place, across a whole buffer.
    std::vector<uint32_t> pixels = {kStartTintPixel, 0x80800000, kWhiteBoardPixel};
    ToPicturePixels(pixels.data(), pixels.size(), BoardView::Desktop);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0, 0x80FF0000, 0xFFFFFFFF}));
}

// Whatever the alpha, a viewer that premultiplies the picture's pixel again
// gets the very pixel the canvas held: un-premultiplying loses nothing.
TEST(PicturePixel, PremultipliedAgainGivesTheCanvasPixelBack) {
    for (uint32_t alpha = 1; alpha <= 255; ++alpha) {
        for (uint32_t colour : {0u, 1u, alpha / 3, alpha / 2, alpha - 1, alpha}) {
            // Every channel stays at or below alpha, as a premultiplied pixel's must. The three
            // channels take different values (colour, alpha − colour, colour / 2), so a swapped
            // channel would show.
            uint32_t canvas = alpha << 24 | colour << 16 | (alpha - colour) << 8 | colour / 2;
            // The two tints are skipped because they become 0 and cannot come back as themselves.
            if (canvas == kStartTintPixel || canvas == kClearedTintPixel) {
                continue;
            }
            ASSERT_EQ(Premultiplied(PicturePixel(canvas, BoardView::Desktop)), canvas)
                << std::hex << canvas;
        }
    }
}

TEST(PictureFileName, NamesTheExportViewAndPage) {
    const ExportTime kTime = {2026, 12, 14, 3, 12, 33};
    struct Row {
        PageToWrite page;
        // The set number appears only from the second desktop set on (set 1 gives 桌面2), and the
        // page shown is index + 1. The page number has two digits, or three when count has three,
        // so page 7 of 120 reads 007.
        std::u16string after;  // the name after "墨迹 20261214-031233 "
    } rows[] = {
        {{BoardView::Desktop, 0, 0, 2, nullptr, true}, u"桌面 第01页.png"},
        {{BoardView::Desktop, 1, 1, 3, nullptr, false}, u"桌面2 第02页.png"},
        {{BoardView::Desktop, 2, 0, 1, nullptr, false}, u"桌面3 第01页.png"},
        {{BoardView::WhiteBoard, 0, 0, 1, nullptr, false}, u"白板 第01页.png"},
        {{BoardView::BlackBoard, 0, 8, 10, nullptr, false}, u"黑板 第09页.png"},
        {{BoardView::BlackBoard, 0, 6, 120, nullptr, false}, u"黑板 第007页.png"},
        {{BoardView::BlackBoard, 0, 119, 120, nullptr, false}, u"黑板 第120页.png"},
        {{BoardView::Desktop, 0, 9, 999, nullptr, false}, u"桌面 第010页.png"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Utf8(PictureFileName(kTime, row.page)),
                  Utf8(u"墨迹 20261214-031233 " + row.after));
    }
    EXPECT_EQ(Utf8(PictureFileName({2027, 1, 2, 23, 4, 5}, rows[0].page)),
              Utf8(u"墨迹 20270102-230405 桌面 第01页.png"));
}

// A folder sorted by name lists each view's pages in their order, the
// desktop's further sets after its own, whatever the count.
TEST(PictureFileName, SortsInPageOrder) {
    const ExportTime kTime = {2026, 12, 14, 3, 12, 33};
    // Counts on both sides of 10 and 100 check that the padding follows the count, so that page 10
    // never sorts before page 9. The three desktop sets must also follow one another, and no two
    // names may be equal.
    for (size_t count : {1u, 9u, 10u, 99u, 100u, 120u, 999u}) {
        std::vector<std::u16string> names;
        for (size_t set = 0; set < 3; ++set) {
            for (size_t index = 0; index < count; ++index) {
                names.push_back(PictureFileName(
                    kTime, {BoardView::Desktop, set, index, count, nullptr, false}));
            }
        }
        std::vector<std::u16string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        // std::mismatch finds the first place where the order of creation and the sorted order
        // differ. Only when there is none do names sort in page order.
        auto out = std::mismatch(names.begin(), names.end(), sorted.begin());
        EXPECT_TRUE(out.first == names.end()) << count << " pages: " << Utf8(*out.second)
                                              << " sorts where " << Utf8(*out.first) << " belongs";
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << count;
    }
}

TEST(FreeFileName, NeverNamesAFileThatIsThere) {
    const std::u16string kName = u"墨迹 20261214-031233 白板 第01页.png";
    struct Row {
        const char* what;
        std::vector<std::u16string> taken;
        // Expected name: the name itself when it is free. Otherwise a suffix of -2, -3 and so on
        // goes before the extension, the lowest free one first. A name that differs only in case
        // counts as taken, as ".PNG" shows.
        std::u16string free;
    } rows[] = {
        {"an empty folder", {}, kName},
        {"other files",
         {u"1、12月14日03时12分.jpg", u"墨迹 20261214-031233 白板 第02页.png"},
         kName},
        {"the name", {kName}, u"墨迹 20261214-031233 白板 第01页-2.png"},
        {"the name in other case",
         {u"墨迹 20261214-031233 白板 第01页.PNG"},
         u"墨迹 20261214-031233 白板 第01页-2.png"},
        {"the name and -2",
         {u"墨迹 20261214-031233 白板 第01页-2.png", kName},
         u"墨迹 20261214-031233 白板 第01页-3.png"},
        {"the name and -3 only",
         {kName, u"墨迹 20261214-031233 白板 第01页-3.png"},
         u"墨迹 20261214-031233 白板 第01页-2.png"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Utf8(FreeFileName(kName, row.taken)), Utf8(row.free)) << row.what;
    }
    std::vector<std::u16string> taken = {kName};
    // Feeding each result back in eleven times walks from -2 up to -12, so two-digit suffixes are
    // reached too.
    for (int i = 2; i <= 12; ++i) {
        taken.push_back(FreeFileName(kName, taken));
    }
    EXPECT_EQ(Utf8(taken.back()), Utf8(u"墨迹 20261214-031233 白板 第01页-12.png"));
}

// Draws a stroke's steps as single pixels of its pen's colour, and a clear
// as the clear's tint.
class DotPainter final : public ActionPainter {
public:
    explicit DotPainter(std::vector<uint32_t>& canvas) : canvas_(canvas) {}
    void Paint(const Action& action) override {
        if (action.kind == ActionKind::Clear) {
            std::fill(canvas_.begin(), canvas_.end(), kClearedTintPixel);
            return;
        }
        // Only the steps after the first are painted. The Lesson extends each stroke once, so a
        // replayed stroke redraws just the one dot it put down.
        for (size_t i = 1; i < action.steps.size(); ++i) {
            const CanvasPoint& at = action.steps[i].at;
            canvas_[size_t(at.y) * kSide + size_t(at.x)] = action.steps[i].pen.argb;
        }
    }
    static constexpr int kSide = 16;

private:
    std::vector<uint32_t>& canvas_;
};

// The lesson's pages on a small canvas, driven by words: "D" a dot of ink on
// the page shown, "C" a clear, "N" the next page, "W" and "K" a board's key,
// "A" and "B" the window beneath.
class Lesson {
public:
    static constexpr int kSide = DotPainter::kSide;
    static constexpr WindowKey kWindowA = {0x100, 1};
    static constexpr WindowKey kWindowB = {0x200, 2};

    PixelView View() { return {canvas.data(), kSide, kSide, kSide, kSide}; }

    void Run(const std::string& words) {
        for (char word : words) {
            History& page = pages.ShownPage();
            switch (word) {
                case 'D': {
                    // Each D takes the next cell in row order, so dots do not overlap until 256
                    // have been drawn: the third dot lands at (2, 0).
                    CanvasPoint at = {dots % kSide, dots / kSide % kSide};
                    ++dots;
                    page.OpenStroke(View(), painter, at);
                    // The canvas is inked directly first and the step is recorded afterwards, the
                    // same order PagesScript uses with its painter.
                    canvas[size_t(at.y) * kSide + size_t(at.x)] = 0xFF0000FF;
                    page.ExtendStroke(at, {0xFF0000FF, 3});
                    page.CloseStroke(View(), painter);
                    break;
                }
                case 'C':
                    page.Clear(View(), painter);
                    break;
                case 'N':
                    // Next receives the bytes that WindowPages keeps aside, so the budget it
                    // checks includes other windows' sets.
                    pages.Next(View(), painter, windows.KeptBytes());
                    break;
                case 'W':
                case 'K': {
                    BoardView board = word == 'W' ? BoardView::WhiteBoard : BoardView::BlackBoard;
                    // ViewAfterBoardKey picks the target from the view now shown, which is how
                    // "WDW" ends back on the desktop with the white board listed but not on the
                    // canvas.
                    pages.ShowView(View(), painter, ViewAfterBoardKey(pages.View(), board));
                    break;
                }
                case 'A':
                case 'B':
                    // A or B switches the desktop set to the one kept for that window. After
                    // "ADB", set 0's dot is still listed while the empty set now shown is not.
                    windows.Follow(pages, View(), painter, word == 'A' ? kWindowA : kWindowB);
                    break;
            }
        }
    }

    int dots = 0;
    // Starts filled with the start tint, which PicturePixel turns fully transparent.
    std::vector<uint32_t> canvas = std::vector<uint32_t>(size_t(kSide) * kSide, kStartTintPixel);
    DotPainter painter{canvas};
    ViewPages pages{0};
    WindowPages windows{0};
};

// What each page listed is: its view, desktop set, index and count, and
// whether it is the page on the canvas.
std::string Describe(const std::vector<PageToWrite>& list) {
    std::string out;
    for (const PageToWrite& page : list) {
        // Each entry reads as view letter, set, page/count, and a * when the page is on the
        // canvas: "D1:2/2*" is the second of two pages in desktop set 1, shown.
        out += "DWK"[static_cast<int>(page.view)];
        out += std::to_string(page.desktopSet) + ":" + std::to_string(page.index + 1) + "/" +
               std::to_string(page.count) + (page.onCanvas ? "* " : " ");
    }
    return out;
}

TEST(PagesToWrite, ListsEveryPageAndLeavesOutSetsWithNothingOnThem) {
    struct Row {
        const char* words;
        // A set whose only page holds nothing, even after a clear as in "C" or "DC", is left out.
        // A set with several pages is listed whole, as "N" shows.
        const char* listed;
    } rows[] = {
        {"", ""},
        {"D", "D0:1/1* "},
        {"C", ""},
        {"DC", ""},
        {"N", "D0:1/2 D0:2/2* "},
        {"DN", "D0:1/2 D0:2/2* "},
        {"W", ""},
        {"WDW", "W0:1/1 "},
        {"WD", "W0:1/1* "},
        {"DWKD", "D0:1/1 K0:1/1* "},
        {"KNK", "K0:1/2 K0:2/2 "},
        {"ADB", "D0:1/1 "},
        {"ADBD", "D0:1/1* D1:1/1 "},
        {"ADNBDW", "D0:1/1 D1:1/2 D1:2/2 "},
        {"ABDNDA", "D0:1/2 D0:2/2 "},
        {"ABDNDAD", "D0:1/1* D1:1/2 D1:2/2 "},
    };
    for (const Row& row : rows) {
        Lesson lesson;
        lesson.Run(row.words);
        EXPECT_EQ(Describe(PagesToWrite(lesson.pages, lesson.windows, lesson.View())), row.listed)
            << row.words;
    }
}

// Each page comes out as the canvas showed it, and nothing turns meanwhile.
TEST(PagesToWrite, DrawsEveryPageAsItWasShownAndTurnsNothing) {
    Lesson lesson;
    std::vector<uint32_t>& canvas = lesson.canvas;
    // Snapshots are taken as each page is finished. first is after the desktop's first dot, board
    // is after the white board's dot, and second is after "W" returns to the desktop's second
    // page, whose two dots were drawn before the board.
    lesson.Run("D");
    std::vector<uint32_t> first = canvas;
    lesson.Run("NDDWD");
    std::vector<uint32_t> board = canvas;
    lesson.Run("W");
    std::vector<uint32_t> second = canvas;

    std::vector<PageToWrite> list = PagesToWrite(lesson.pages, lesson.windows, lesson.View());
    ASSERT_EQ(Describe(list), "D0:1/2 D0:2/2* W0:1/1 ");
    std::vector<std::vector<uint32_t>> want = {first, second, board};
    for (size_t i = 0; i < list.size(); ++i) {
        // Filled with a value that no page holds, so any pixel DrawPageToWrite leaves unwritten
        // shows up.
        std::vector<uint32_t> out(canvas.size(), 0x12345678);
        DrawPageToWrite(list[i], lesson.View(), out.data());
        EXPECT_EQ(out, want[i]) << i;
    }
    // Listing and drawing leave the canvas, the view, the page index and the stowed first page as
    // they were. Two undos on the shown page still take its two dots back to the start tint.
    EXPECT_EQ(canvas, second);
    EXPECT_EQ(lesson.pages.View(), BoardView::Desktop);
    EXPECT_EQ(lesson.pages.Shown().ShownIndex(), 1u);
    EXPECT_TRUE(lesson.pages.Of(BoardView::Desktop).Page(0).Stowed());
    History& shown = lesson.pages.ShownPage();
    ASSERT_TRUE(shown.Undo(lesson.View(), lesson.painter));
    ASSERT_TRUE(shown.Undo(lesson.View(), lesson.painter));
    EXPECT_EQ(canvas, std::vector<uint32_t>(canvas.size(), kStartTintPixel))
        << "the page shown keeps its steps";
}

}  // namespace
