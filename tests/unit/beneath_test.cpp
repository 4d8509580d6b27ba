#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/beneath.h"

namespace {

// A screen to shrink, in a 32-bit DIB's byte order (blue lowest), with a
// few things slides and desktops are made of.
struct Screen {
    int width;
    int height;
    std::vector<uint32_t> pixels;

    Screen(int w, int h, uint32_t rgb)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, rgb) {}

    void Fill(CanvasRect r, uint32_t rgb) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels[static_cast<size_t>(y) * width + x] = rgb;
            }
        }
    }

    // A line of text: glyph-like strokes whose pattern follows `seed`, so
    // two seeds are two different words of the same size and place.
    void Text(CanvasRect r, uint32_t rgb, uint32_t seed) {
        int glyph = (r.bottom - r.top) * 3 / 5;
        for (int left = r.left; left + glyph <= r.right; left += glyph) {
            seed = seed * 1103515245u + 12345u;
            for (int stroke = 0; stroke < 3; ++stroke) {
                if ((seed >> (8 + stroke * 3)) & 1) {
                    int x = left + stroke * glyph / 3;
                    Fill({x, r.top, x + glyph / 6, r.bottom}, rgb);
                }
                if ((seed >> (16 + stroke * 3)) & 1) {
                    int y = r.top + stroke * (r.bottom - r.top) / 3;
                    Fill({left, y, left + glyph * 4 / 5, y + glyph / 6}, rgb);
                }
            }
        }
    }

    // Every channel moved by up to `amount` either way, as a re-drawn,
    // dithered or compressed picture is.
    void Noise(int amount) {
        uint32_t seed = 7;
        for (uint32_t& pixel : pixels) {
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                seed = seed * 1664525u + 1013904223u;
                int value = static_cast<int>((pixel >> shift) & 0xFF) +
                            static_cast<int>(seed >> 24) % (2 * amount + 1) - amount;
                out |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift;
            }
            pixel = out;
        }
    }

    // An arrow cursor's black outline and white inside, as a software
    // cursor leaves it in a grab.
    void Cursor(int x, int y) {
        for (int row = 0; row < 20; ++row) {
            Fill({x, y + row, x + row * 3 / 5 + 1, y + row + 1}, 0x000000);
            if (row > 1) {
                Fill({x + 1, y + row, x + row * 3 / 5 - 1, y + row + 1}, 0xFFFFFF);
            }
        }
    }

    BeneathPicture Shrink(std::vector<CanvasRect> ours = {}) const {
        return ShrinkScreen(pixels.data(), width, height, width, ours);
    }
};

constexpr uint32_t kSlideWhite = 0xFAFAF5;
constexpr uint32_t kInk = 0x202030;

// A slide as presentation programs make them: a title, bullets, a picture.
Screen Slide(int w, int h, uint32_t title, int bullets) {
    Screen s(w, h, kSlideWhite);
    s.Fill({0, 0, w, h / 8}, 0x1F4E79);
    s.Text({w / 16, h / 40, w * 11 / 16, h / 10}, 0xFFFFFF, title);
    for (int i = 0; i < bullets; ++i) {
        int top = h / 5 + i * h / 12;
        s.Text({w / 10, top, w / 2, top + h / 30}, kInk, title * 31 + static_cast<uint32_t>(i));
    }
    s.Fill({w * 6 / 10, h / 4, w * 9 / 10, h * 3 / 4}, 0x7FA0C0);
    return s;
}

// The probe's slide show: slide n's background with n bars.
Screen ProbeSlide(int w, int h, int n) {
    const uint32_t backgrounds[] = {0x466E96, 0x96AA5A, 0x6E508C};
    Screen s(w, h, backgrounds[(n - 1) % 3]);
    int slot = w / (n + 1);
    for (int i = 0; i < n; ++i) {
        int left = slot / 2 + i * slot + slot / 4;
        s.Fill({left, h / 6, left + slot / 2, h * 5 / 6}, 0xE6E1C8);
    }
    return s;
}

struct ChangeCase {
    std::string name;
    int width;
    int height;
    // What lay beneath when the page was left, and what lies beneath now.
    std::function<BeneathPicture(int, int)> before;
    std::function<BeneathPicture(int, int)> now;
    bool same;
};

BeneathPicture Plain(int w, int h) {
    return Slide(w, h, 1, 3).Shrink();
}

std::vector<ChangeCase> ChangeCases() {
    std::vector<ChangeCase> cases;
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{3840, 2160}}) {
        std::string at = "_" + std::to_string(w);
        auto slide = [](uint32_t title, int bullets) {
            return [=](int w, int h) { return Slide(w, h, title, bullets).Shrink(); };
        };
        cases.push_back({"unchanged" + at, w, h, Plain, Plain, true});
        cases.push_back({"drawn_again_with_noise" + at, w, h, Plain,
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             s.Noise(20);
                             return s.Shrink();
                         },
                         true});
        cases.push_back({"a_cursor_over_it" + at, w, h, Plain,
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             s.Cursor(w / 3, h / 2);
                             return s.Shrink();
                         },
                         true});
        cases.push_back({"the_clock_turned" + at, w, h,
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             s.Fill({w - 90, h - 40, w, h}, 0x101010);
                             s.Text({w - 80, h - 32, w - 10, h - 8}, 0xFFFFFF, 1159);
                             return s.Shrink();
                         },
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             s.Fill({w - 90, h - 40, w, h}, 0x101010);
                             s.Text({w - 80, h - 32, w - 10, h - 8}, 0xFFFFFF, 1200);
                             return s.Shrink();
                         },
                         true});
        // Our toolbar at rest over the slide, then slid out to its strip.
        cases.push_back({"the_toolbar_moved" + at, w, h,
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             CanvasRect bar = {w - 340, h - 140, w - 6, h - 50};
                             s.Fill(bar, 0xF0F0F0);
                             return s.Shrink({bar});
                         },
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             CanvasRect strip = {w - 3, h - 140, w, h - 50};
                             s.Fill(strip, 0xF0F0F0);
                             return s.Shrink({strip});
                         },
                         true});
        cases.push_back({"another_title" + at, w, h, Plain, slide(2, 3), false});
        cases.push_back({"one_more_bullet" + at, w, h, Plain, slide(1, 4), false});
        cases.push_back({"another_background" + at, w, h, Plain,
                         [](int w, int h) {
                             Screen s = Slide(w, h, 1, 3);
                             s.Fill({0, h / 8, w, h}, 0xE8F0E0);
                             return s.Shrink();
                         },
                         false});
        cases.push_back({"the_probe's_next_slide" + at, w, h,
                         [](int w, int h) { return ProbeSlide(w, h, 1).Shrink(); },
                         [](int w, int h) { return ProbeSlide(w, h, 2).Shrink(); }, false});
        cases.push_back({"the_probe's_slide_again" + at, w, h,
                         [](int w, int h) { return ProbeSlide(w, h, 3).Shrink(); },
                         [](int w, int h) { return ProbeSlide(w, h, 3).Shrink(); }, true});
    }
    cases.push_back({"another_screen_size", 1920, 1080, Plain,
                     [](int, int) { return Plain(1280, 720); }, false});
    cases.push_back(
        {"nothing_kept", 1920, 1080, [](int, int) { return BeneathPicture{}; }, Plain, false});
    return cases;
}

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class BeneathChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(BeneathChange, TellsTheSameSlideFromAnother) {
    const ChangeCase& c = GetParam();
    BeneathPicture before = c.before(c.width, c.height);
    BeneathPicture now = c.now(c.width, c.height);
    BeneathComparison comparison = Compare(before, now);
    EXPECT_EQ(SameBeneath(before, now), c.same)
        << comparison.differing << " of " << comparison.compared << " cells differ";
    EXPECT_EQ(SameBeneath(now, before), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, BeneathChange, testing::ValuesIn(ChangeCases()),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '\'', '_');
                             return name;
                         });

TEST(BeneathGrid, FollowsTheScreensProportion) {
    struct Row {
        int width, height, columns, rows;
    };
    for (Row row :
         {Row{1920, 1080, 64, 36}, Row{1024, 768, 64, 48}, Row{3840, 2160, 64, 36},
          Row{1280, 1024, 64, 51}, Row{768, 1024, 64, 85}, Row{40, 30, 40, 30}, Row{1000, 2, 64, 1},
          Row{2, 5000, 2, 128}, Row{0, 768, 0, 0}, Row{1024, -1, 0, 0}}) {
        BeneathGrid grid = GridFor(row.width, row.height);
        EXPECT_EQ(grid.columns, row.columns) << row.width << "x" << row.height;
        EXPECT_EQ(grid.rows, row.rows) << row.width << "x" << row.height;
    }
}

TEST(BeneathPicture, EachCellIsTheMeanOfItsPixels) {
    // 100 pixels across in 64 columns: cells of one and two pixels.
    Screen s(100, 50, 0x000000);
    s.Fill({50, 0, 100, 50}, 0xFF8040);
    s.Fill({0, 0, 1, 50}, 0x102030);
    BeneathPicture p = s.Shrink({{98, 48, 100, 50}});
    ASSERT_EQ(p.columns, 64);
    ASSERT_EQ(p.rows, 32);
    auto colour = [&](int column, int row) {
        const uint8_t* c = &p.colours[(static_cast<size_t>(row) * p.columns + column) * 3];
        return std::vector<int>{c[0], c[1], c[2]};
    };
    EXPECT_EQ(colour(0, 5), (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_EQ(colour(10, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colour(63, 5), (std::vector<int>{0xFF, 0x80, 0x40}));
    // Cell 31 spans x 48 and 49, cell 32 spans x 50: no cell straddles the
    // edge at 50, so each reads one side.
    EXPECT_EQ(colour(31, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colour(32, 0), (std::vector<int>{0xFF, 0x80, 0x40}));
    EXPECT_TRUE(p.covered[static_cast<size_t>(31) * 64 + 63]);
    EXPECT_FALSE(p.covered[static_cast<size_t>(30) * 64 + 63]);
    EXPECT_FALSE(p.covered[static_cast<size_t>(31) * 64 + 62]);

    // The fourth byte is not colour, and a row may be longer than the
    // screen.
    std::vector<uint32_t> padded(static_cast<size_t>(120) * 50, 0xFF000000);
    BeneathPicture q = ShrinkScreen(padded.data(), 100, 50, 120, {});
    EXPECT_EQ(q.colours, std::vector<uint8_t>(q.colours.size(), 0));
    EXPECT_TRUE(ShrinkScreen(padded.data(), 100, 50, 99, {}).Empty());
    EXPECT_TRUE(ShrinkScreen(nullptr, 100, 50, 100, {}).Empty());
}

// Where the grab holds the overlay, its ink must not read as another
// slide: the cells under ink are left out, whatever the screen shows there.
TEST(BeneathPicture, TheCanvassInkIsLeftOut) {
    constexpr uint32_t kTint = 0x03030000;
    Screen slide = Slide(640, 480, 1, 2);
    Screen inked = slide;
    // A thick stroke of ink across the middle, as the grab would show it.
    inked.Fill({40, 200, 600, 230}, 0xFF0000);
    // The canvas is larger than the screen (a screen that was larger once),
    // with the same stroke, and ink beyond the screen that is not read.
    constexpr int kCanvasWidth = 700, kCanvasHeight = 500;
    std::vector<uint32_t> canvas(size_t(kCanvasWidth) * kCanvasHeight, kTint);
    for (int y = 200; y < 230; ++y) {
        std::fill_n(&canvas[size_t(y) * kCanvasWidth + 40], 560, 0xFFFF0000u);
    }
    std::fill_n(&canvas[size_t(490) * kCanvasWidth], kCanvasWidth, 0xFFFF0000u);

    BeneathPicture before = slide.Shrink();
    BeneathPicture now = inked.Shrink();
    ASSERT_FALSE(SameBeneath(before, now)) << "the stroke alone tells them apart";
    CoverInk(now, canvas.data(), kCanvasWidth, kCanvasHeight, kTint);
    EXPECT_TRUE(SameBeneath(before, now));
    int covered = static_cast<int>(std::count(now.covered.begin(), now.covered.end(), true));
    EXPECT_EQ(covered, 56 * 3) << "three rows of 56 cells under the stroke, none beyond the screen";

    // A canvas of bare background covers nothing; a smaller one is read
    // as far as it goes.
    BeneathPicture bare = slide.Shrink();
    CoverInk(bare, canvas.data(), kCanvasWidth, 100, kTint);
    EXPECT_EQ(std::count(bare.covered.begin(), bare.covered.end(), true), 0);
    CoverInk(bare, nullptr, kCanvasWidth, kCanvasHeight, kTint);
    EXPECT_EQ(std::count(bare.covered.begin(), bare.covered.end(), true), 0);
}

TEST(BeneathPicture, CoveredEverywhereMatchesNothing) {
    Screen s = Slide(640, 480, 1, 2);
    BeneathPicture all = s.Shrink({{0, 0, 640, 480}});
    EXPECT_EQ(Compare(all, s.Shrink()).compared, 0);
    EXPECT_FALSE(SameBeneath(all, all));
}

TEST(BeneathMatch, ChoosesTheClosestPageAndThePageShownOnATie) {
    int w = 1024, h = 768;
    BeneathPicture one = Slide(w, h, 1, 3).Shrink();
    BeneathPicture two = Slide(w, h, 2, 2).Shrink();
    BeneathPicture three = Slide(w, h, 3, 4).Shrink();
    Screen twoWithCursor = Slide(w, h, 2, 2);
    twoWithCursor.Cursor(500, 300);
    BeneathPicture twoAgain = twoWithCursor.Shrink();
    BeneathPicture four = Slide(w, h, 4, 1).Shrink();
    BeneathPicture empty;

    struct Row {
        const char* name;
        std::vector<const BeneathPicture*> pages;
        const BeneathPicture* now;
        size_t shown;
        std::optional<size_t> want;
    };
    const Row rows[] = {
        {"the slide turned forward", {&one, &two, &three}, &two, 0, 1},
        {"the slide turned back", {&one, &two, &three}, &one, 2, 0},
        {"unchanged", {&one, &two, &three}, &three, 2, 2},
        {"a slide never shown", {&one, &two, &three}, &four, 0, std::nullopt},
        {"a page never left", {&one, nullptr, &empty}, &two, 0, std::nullopt},
        {"the exact one before a close one", {&twoAgain, &two}, &two, 0, 1},
        {"the page shown on a tie", {&two, &one, &two}, &two, 2, 2},
        {"the first on a tie away from the page shown", {&two, &one, &two}, &two, 1, 0},
        {"no pages", {}, &two, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MatchingPicture(*row.now, row.pages, row.shown), row.want) << row.name;
    }
}

}  // namespace

// A grab that holds the overlay (blended over black, as Wine makes every
// grab) says nothing of the slides; one that leaves it out does.
TEST(BeneathOverlay, AGrabOfTheOverlayIsToldFromOneOfWhatLiesBeneath) {
    constexpr uint32_t kTint = 0x03030000;
    constexpr uint32_t kInk = 0xFFFF0000;
    Screen canvas(640, 480, kTint);
    canvas.Fill({40, 200, 600, 230}, kInk);
    BeneathPicture overlay = canvas.Shrink();
    Screen overBlack(640, 480, 0x030000);
    overBlack.Fill({40, 200, 600, 230}, 0xFF0000);
    Screen rounded = overBlack;
    rounded.Noise(7);
    Screen slide = Slide(640, 480, 1, 2);
    slide.Fill({40, 200, 600, 230}, 0xFF0000);
    Screen black(640, 480, 0x000000);
    struct Row {
        const char* what;
        BeneathPicture grab;
        bool overlay;
    } rows[] = {
        {"the overlay over black", overBlack.Shrink(), true},
        {"the same on a display of 16 bits", rounded.Shrink(), true},
        {"a slide beneath the ink", slide.Shrink(), false},
        {"a black screen, with none of the ink", black.Shrink(), false},
        {"nothing read", BeneathPicture{}, false},
        {"every cell ours", overBlack.Shrink({{0, 0, 640, 480}}), false},
        {"another screen size", Screen(320, 240, 0x030000).Shrink(), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShowsOverlay(row.grab, overlay), row.overlay) << row.what;
    }
    // Bare tint over a black screen: within a display's rounding.
    EXPECT_TRUE(ShowsOverlay(black.Shrink(), Screen(640, 480, kTint).Shrink()));
}
