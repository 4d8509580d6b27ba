/*
 * Tests how the windows beneath the overlay are given page sets. WindowPageSets gives each
 * distinct window key a set number, keeps a closed window's number taken, lets windows seen after
 * a restore adopt orphaned sets, and stops making sets at kMaxSets. ChoosePage picks the page to
 * show from the pictures kept for each page. WindowPages, driven with a ViewPages and a painter,
 * swaps the ink on a small canvas as the window beneath changes. The table test replays each
 * case's steps on a fresh WindowPageSets, so no state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/window_pages.h"

namespace {

// One thing that happens to the windows beneath, and the set the window
// beneath is then given (none for a close).
struct Step {
    // The switch below gives each kind its meaning: Beneath asks SetOf and checks the answer,
    // Closes calls Closed, Sweep calls CloseGone, and Restore calls Restored.
    enum Kind { Beneath, Closes, Sweep, Restore } kind;
    // For a Sweep, this is the one window the sweep's predicate reports as still there.
    WindowKey window;
    // The set SetOf must return; it is nullopt for every step that asks nothing.
    std::optional<size_t> set;
};

// A key is a handle and a second number; kShowA and kShowB share the second number and differ only
// by handle.
constexpr WindowKey kShowA = {0x10010, 400};
constexpr WindowKey kShowB = {0x20020, 400};
constexpr WindowKey kEditor = {0x30030, 512};
constexpr WindowKey kDesktop = {0, 0};
// kShowA's handle on a window of another process after kShowA closed.
constexpr WindowKey kReused = {0x10010, 777};
// kShowA's handle on a new window of the same program.
constexpr WindowKey kShowAAgain = {0x10010, 400};
// Windows of a run after the lesson came back.
constexpr WindowKey kNewShow = {0x40040, 600};
constexpr WindowKey kNewEditor = {0x50050, 601};
constexpr WindowKey kNewOther = {0x60060, 602};
// A Restore step names no window and expects no set.
constexpr Step kRestore = {Step::Restore, {}, std::nullopt};

TEST(WindowPageSets, EachWindowKeepsItsOwnPagesAndAClosedOnesAreNeverHandedOn) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t count;
    };
    // In the restore case, sets are last shown in the order B (1), E (2), A (0), so new windows
    // adopt 1, then 2, then 0, and the fifth window gets a new 3. In the crash case, the sweep
    // keeps kShowB, so it keeps set 1. Only kShowA's set 0 is left for kNewShow to adopt, and even
    // after kShowB closes, kNewEditor is given a new 2, not 1.
    const Case cases[] = {
        {"one window keeps one set", {{Step::Beneath, kShowA, 0}, {Step::Beneath, kShowA, 0}}, 1},
        {"two shows each their own, and back",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1}},
         2},
        {"the bare desktop is a window of its own",
         {{Step::Beneath, kDesktop, 0}, {Step::Beneath, kShowA, 1}, {Step::Beneath, kDesktop, 0}},
         2},
        {"a closed window's set goes to no one, its number stays taken",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Closes, kShowA, std::nullopt},
          {Step::Beneath, kShowAAgain, 2},
          {Step::Beneath, kShowB, 1}},
         3},
        {"a handle used again by another process is another window",
         {{Step::Beneath, kShowA, 0}, {Step::Beneath, kReused, 1}, {Step::Beneath, kShowA, 2}},
         3},
        {"a sweep closes the windows gone and keeps the desktop",
         {{Step::Beneath, kDesktop, 0},
          {Step::Beneath, kShowA, 1},
          {Step::Beneath, kEditor, 2},
          {Step::Sweep, kEditor, std::nullopt},
          {Step::Beneath, kEditor, 2},
          {Step::Beneath, kDesktop, 0},
          {Step::Beneath, kShowA, 3}},
         4},
        {"closing a window never seen changes nothing",
         {{Step::Beneath, kShowA, 0},
          {Step::Closes, kShowB, std::nullopt},
          {Step::Beneath, kShowA, 0}},
         1},
        {"after a restore new windows adopt the sets shown last first, then get new ones",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Beneath, kEditor, 2},
          {Step::Beneath, kShowB, 1},
          kRestore,
          {Step::Sweep, {}, std::nullopt},
          {Step::Beneath, kNewShow, 1},
          {Step::Beneath, kNewEditor, 2},
          {Step::Beneath, kNewShow, 1},
          {Step::Beneath, kNewOther, 0},
          {Step::Beneath, kShowAAgain, 3}},
         4},
        {"a window the crash left open keeps its set, and no new window takes it",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          kRestore,
          {Step::Sweep, kShowB, std::nullopt},
          {Step::Beneath, kNewShow, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Closes, kShowB, std::nullopt},
          {Step::Beneath, kNewEditor, 2}},
         3},
        {"the bare desktop's set is its own after a restore",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kDesktop, 1},
          kRestore,
          {Step::Sweep, {}, std::nullopt},
          {Step::Beneath, kNewShow, 0},
          {Step::Beneath, kNewEditor, 2},
          {Step::Beneath, kDesktop, 1}},
         3},
        {"an orphan's handle on another process's window frees the orphan for it",
         {{Step::Beneath, kShowA, 0}, kRestore, {Step::Beneath, kReused, 0}},
         1},
        {"a window that closes after adopting takes the set with it",
         {{Step::Beneath, kShowA, 0},
          kRestore,
          {Step::Closes, kShowA, std::nullopt},
          {Step::Beneath, kNewShow, 0},
          {Step::Closes, kNewShow, std::nullopt},
          {Step::Beneath, kNewEditor, 1}},
         2},
    };
    // Each case starts from an empty WindowPageSets.
    for (const Case& c : cases) {
        WindowPageSets sets;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.kind) {
                case Step::Beneath:
                    // Only Beneath steps check a result; the message names the case and the step
                    // index.
                    EXPECT_EQ(sets.SetOf(step.window), step.set) << c.name << ", step " << i;
                    break;
                case Step::Closes:
                    // Closed is given the handle alone, not the whole key.
                    sets.Closed(step.window.handle);
                    break;
                case Step::Sweep:
                    // Only `step.window` is still there.
                    sets.CloseGone([&](const WindowKey& window) { return window == step.window; });
                    break;
                case Step::Restore:
                    sets.Restored();
                    break;
            }
        }
        // Count counts every number ever handed out, closed windows' included: three in the
        // closed-window case, where only two windows remain.
        EXPECT_EQ(sets.Count(), c.count) << c.name;
    }
}

// The journal names the set a window adopted: replayed, it is that
// window's, whichever windows had closed.
TEST(WindowPageSets, AnAdoptionGivesTheSetItNames) {
    WindowPageSets sets;
    sets.SetOf(kShowA);
    sets.SetOf(kShowB);
    // Only sets 0 and 1 exist, so adopting 2 fails and makes no new set.
    EXPECT_FALSE(sets.Adopt(kNewShow, 2)) << "a set never handed out";
    EXPECT_EQ(sets.Count(), 2u);
    // Adopting set 0 moves it from kShowA to kNewShow.
    EXPECT_TRUE(sets.Adopt(kNewShow, 0));
    EXPECT_EQ(sets.OwnerOf(0), kNewShow);
    EXPECT_EQ(sets.SetOf(kNewShow), 0u);
    // With set 0 gone, kShowA is treated as a new window and gets the next number, 2.
    EXPECT_EQ(sets.SetOf(kShowA), 2u) << "its old window has lost it";
    // Without a call to Restored there are no orphans to offer.
    EXPECT_EQ(sets.OrphanFor(kNewEditor), std::nullopt) << "no restore, no orphans";
}

// A journal that names a new window in every record makes no more sets
// than the bound: the windows past it take over the last set, one after
// the other.
TEST(WindowPageSets, PastTheBoundANewWindowTakesOverTheLastSet) {
    WindowPageSets sets;
    // Handles 1 to kMaxSets take sets 0 to kMaxSets - 1, filling the bound.
    for (uint64_t handle = 1; handle <= WindowPageSets::kMaxSets; ++handle) {
        sets.SetOf({handle, 1});
    }
    constexpr size_t kLast = WindowPageSets::kMaxSets - 1;
    // Each window past the bound takes the last set from its owner: kShowA, then kShowB, then
    // kShowA again at the end.
    EXPECT_EQ(sets.SetOf(kShowA), kLast);
    EXPECT_EQ(sets.SetOf(kShowB), kLast);
    EXPECT_EQ(sets.Count(), WindowPageSets::kMaxSets);
    EXPECT_EQ(sets.OwnerOf(kLast), kShowB);
    EXPECT_EQ(sets.SetOf({1, 1}), 0u) << "the windows within the bound keep theirs";
    EXPECT_EQ(sets.SetOf(kShowA), kLast);
}

TEST(WindowPageSets, TellsTheOwnerOfEachSet) {
    WindowPageSets sets;
    EXPECT_EQ(sets.OwnerOf(0), std::nullopt);
    sets.SetOf(kShowA);
    sets.SetOf(kShowB);
    EXPECT_EQ(sets.OwnerOf(0), kShowA);
    EXPECT_EQ(sets.OwnerOf(1), kShowB);
    sets.Closed(kShowA.handle);
    // A closed window owns nothing, but its number is not given to anyone else.
    EXPECT_EQ(sets.OwnerOf(0), std::nullopt);
    EXPECT_EQ(sets.OwnerOf(1), kShowB);
    // A number never handed out has no owner.
    EXPECT_EQ(sets.OwnerOf(2), std::nullopt);
}

// What lay beneath: a screen of one colour with `bars` light bars, as the
// end-to-end tests' slide show paints its slides.
BeneathPicture SlidePicture(int bars, uint32_t background = 0x466E96) {
    constexpr int kWidth = 320, kHeight = 240;
    std::vector<uint32_t> screen(size_t(kWidth) * kHeight, background);
    // With 2 bars, slot is 320 / 3 = 106. The bars are 53 pixels wide, start at x 79 and 185, and
    // run from y 40 to 199.
    int slot = kWidth / (bars + 1);
    for (int i = 0; i < bars; ++i) {
        for (int y = kHeight / 6; y < kHeight * 5 / 6; ++y) {
            int left = slot / 2 + i * slot + slot / 4;
            std::fill_n(&screen[size_t(y) * kWidth + left], slot / 2, 0xE6E1C8u);
        }
    }
    return ShrinkScreen(screen.data(), kWidth, kHeight, kWidth, {});
}

TEST(ChoosePage, ShowsThePageDrawnOverWhatLiesBeneathNowOrANewOne) {
    const BeneathPicture one = SlidePicture(1), two = SlidePicture(2), three = SlidePicture(3);
    const BeneathPicture none;
    using Kind = PageChoice::Kind;
    struct Row {
        const char* name;
        std::vector<BeneathPicture> pictures;
        size_t pages;
        size_t shown;
        BeneathPicture now;
        PageChoice want;
    };
    // As the rows show, ChoosePage gives Stay when the shown page's picture matches, when that
    // picture is empty, when nothing is kept, or when nothing is seen now. It gives Show when
    // another page's picture matches. Otherwise it gives Add with the page count. Pictures at
    // indexes of pages past the count are never matched.
    const Row rows[] = {
        {"the slide did not change", {one, two}, 2, 1, two, {Kind::Stay, 1}},
        {"a click turned it forward", {one, two}, 2, 0, two, {Kind::Show, 1}},
        {"the show's timer turned it back", {one, two, three}, 3, 2, one, {Kind::Show, 0}},
        {"a slide no page was drawn on", {one, two}, 2, 1, three, {Kind::Add, 2}},
        {"the page shown was never left", {one, none}, 2, 1, one, {Kind::Stay, 1}},
        {"a start: nothing kept yet", {}, 1, 0, two, {Kind::Stay, 0}},
        {"nothing seen beneath now", {one, two}, 2, 0, none, {Kind::Stay, 0}},
        {"a page made since has no picture", {one}, 3, 0, two, {Kind::Add, 3}},
        {"pictures beyond the pages count for nothing", {one, two}, 1, 0, two, {Kind::Add, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ChoosePage(row.pictures, row.pages, row.shown, row.now), row.want) << row.name;
    }
}

// Draws a stroke's steps as squares of its pen's colour.
class SquarePainter final : public ActionPainter {
public:
    explicit SquarePainter(std::vector<uint32_t>& canvas) : canvas_(canvas) {}
    // Step 0 is skipped, so replaying a stroke draws only the steps added after it was opened.
    void Paint(const Action& action) override {
        for (size_t i = 1; i < action.steps.size(); ++i) {
            Dot(action.steps[i].at, action.steps[i].pen.argb);
        }
    }
    // A 3 by 3 square centred on `at`; points must lie at least one pixel inside the 32 by 32
    // canvas.
    void Dot(CanvasPoint at, uint32_t argb) {
        for (int y = at.y - 1; y <= at.y + 1; ++y) {
            for (int x = at.x - 1; x <= at.x + 1; ++x) {
                canvas_[size_t(y) * kSide + x] = argb;
            }
        }
    }
    static constexpr int kSide = 32;

private:
    // The painter writes through this reference, so the vector must outlive it; the fixture
    // declares canvas before painter for that reason.
    std::vector<uint32_t>& canvas_;
};

// The desktop's pages follow the window beneath, on a small canvas.
class WindowPagesTest : public testing::Test {
protected:
    PixelView View() { return {canvas.data(), kSide, kSide, kSide, kSide}; }

    // A stroke on the page shown, of one step at `at`.
    void Stroke(CanvasPoint at, uint32_t argb) {
        History& page = pages.ShownPage();
        // The stroke opens one pixel to the left of `at`. Because Paint skips the first step, an
        // undo or redo repaints only the dot at `at`.
        page.OpenStroke(View(), painter, {at.x - 1, at.y});
        painter.Dot(at, argb);
        page.ExtendStroke(at, {argb, 3});
        page.CloseStroke(View(), painter);
    }

    uint32_t At(CanvasPoint at) const { return canvas[size_t(at.y) * kSide + at.x]; }

    static constexpr int kSide = SquarePainter::kSide;
    // Every pixel starts as kStartTintPixel, so At returning it means no ink there.
    std::vector<uint32_t> canvas = std::vector<uint32_t>(size_t(kSide) * kSide, kStartTintPixel);
    SquarePainter painter{canvas};
    ViewPages pages{0};
    WindowPages windows{0};
};

TEST_F(WindowPagesTest, EachWindowBeneathShowsItsOwnInkAndAClosedOnesStaysKept) {
    constexpr CanvasPoint kOnA = {8, 8}, kOnB = {20, 20};
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    // Follow returns false while the window beneath is unchanged, including the first window seen,
    // and true when it switches to another.
    EXPECT_FALSE(windows.Follow(pages, View(), painter, kShowA)) << "the first window's pages";
    Stroke(kOnA, kRed);
    EXPECT_FALSE(windows.Follow(pages, View(), painter, kShowA));
    EXPECT_TRUE(windows.Follow(pages, View(), painter, kShowB));
    EXPECT_EQ(At(kOnA), kStartTintPixel) << "A's ink over B";
    Stroke(kOnB, kBlue);
    windows.Follow(pages, View(), painter, kShowA);
    EXPECT_EQ(At(kOnA), kRed);
    EXPECT_EQ(At(kOnB), kStartTintPixel) << "B's ink over A";
    // Switching away from B keeps its page aside, which KeptBytes reports.
    EXPECT_GT(windows.KeptBytes(), 0u) << "B's page kept aside";
    // Undo acts on A's page alone.
    pages.ShownPage().Undo(View(), painter);
    EXPECT_EQ(At(kOnA), kStartTintPixel);
    windows.Follow(pages, View(), painter, kShowB);
    EXPECT_EQ(At(kOnB), kBlue);

    // A closes while B is beneath; A's new window starts blank, B keeps its
    // ink, and A's old pages stay kept.
    windows.CloseGone([](const WindowKey& window) { return window.handle != kShowA.handle; });
    windows.Follow(pages, View(), painter, kShowAAgain);
    EXPECT_EQ(At(kOnA), kStartTintPixel);
    EXPECT_EQ(At(kOnB), kStartTintPixel);
    EXPECT_EQ(windows.SetCount(), 3u);
    windows.Follow(pages, View(), painter, kShowB);
    EXPECT_EQ(At(kOnB), kBlue);
}

TEST_F(WindowPagesTest, PicturesBelongToTheirWindowsPages) {
    const BeneathPicture one = SlidePicture(1), two = SlidePicture(2);
    using Kind = PageChoice::Kind;
    windows.Follow(pages, View(), painter, kShowA);
    // No picture has been kept yet, so the page stays.
    EXPECT_EQ(windows.Choose(pages, one), (PageChoice{Kind::Stay, 0})) << "never left";
    windows.KeepPicture(pages, one);
    // Moves to page 1, passing on the bytes kept for the windows not shown.
    pages.Next(View(), painter, windows.KeptBytes());
    windows.KeepPicture(pages, two);
    // Picture one was kept for page 0, so that page is shown; a picture kept for no page adds page
    // 2.
    EXPECT_EQ(windows.Choose(pages, one), (PageChoice{Kind::Show, 0}));
    EXPECT_EQ(windows.Choose(pages, SlidePicture(3)), (PageChoice{Kind::Add, 2}));

    // B's pages know nothing of A's pictures.
    windows.Follow(pages, View(), painter, kShowB);
    // B's single page has no picture, so it stays.
    EXPECT_EQ(windows.Choose(pages, two), (PageChoice{Kind::Stay, 0}));
    windows.KeepPicture(pages, SlidePicture(5));
    // B's page 0 now holds the five-bar picture, which does not match two, so a page is added.
    EXPECT_EQ(windows.Choose(pages, two), (PageChoice{Kind::Add, 1}));

    windows.Follow(pages, View(), painter, kShowA);
    // Returning to A brings back its shown page, 1.
    EXPECT_EQ(pages.Of(BoardView::Desktop).ShownIndex(), 1u);
    EXPECT_EQ(windows.Choose(pages, two), (PageChoice{Kind::Stay, 1}));
    // ShowPage is true only when it changes the page: page 0 again, and page 2, which does not
    // exist, both give false.
    EXPECT_TRUE(pages.Of(BoardView::Desktop).ShowPage(View(), painter, 0));
    EXPECT_FALSE(pages.Of(BoardView::Desktop).ShowPage(View(), painter, 0));
    EXPECT_FALSE(pages.Of(BoardView::Desktop).ShowPage(View(), painter, 2));
    // Page 0 is shown now, and two matches page 1.
    EXPECT_EQ(windows.Choose(pages, two), (PageChoice{Kind::Show, 1}));
}

}  // namespace
