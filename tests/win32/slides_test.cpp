#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "state/app_state.h"
#include "stroke_drawing.h"
#include "base/gdi.h"
#include "capture/grab.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/pass_through.h"
#include "overlay/paint.h"
#include "overlay/pens.h"
#include "overlay/slides.h"

namespace {

// The slide the fake show beneath shows, and how often the screen beneath
// was grabbed. Under Wine a grab without CAPTUREBLT still holds the overlay
// and its ink, so it cannot show what lies beneath: these tests put a fake
// grab in the overlay's table instead, which sees slide `slide`.
int slide = 1;
int grabs = 0;

// The probe's slide n: a background of its own colour and n light bars.
BeneathPicture FakeGrab(std::span<const CanvasRect> ours) {
    ++grabs;
    // The screen is as large as the overlay's canvas.
    constexpr int kWidth = 160, kHeight = 120;
    const uint32_t backgrounds[] = {0x466E96, 0x96AA5A, 0x6E508C, 0x3C8C82};
    std::vector<uint32_t> screen(size_t(kWidth) * kHeight, backgrounds[(slide - 1) % 4]);
    int slot = kWidth / (slide + 1);
    for (int i = 0; i < slide; ++i) {
        int left = slot / 2 + i * slot + slot / 4;
        for (int y = kHeight / 6; y < kHeight * 5 / 6; ++y) {
            std::fill_n(&screen[size_t(y) * kWidth + left], slot / 2, 0xE6E1C8u);
        }
    }
    return ShrinkScreen(screen.data(), kWidth, kHeight, kWidth, ours);
}

class SlidesTest : public testing::Test {
protected:
    void SetUp() override {
        overlay_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                   kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(overlay_);
        gApp.overlayBlend = kOverlayBlend;
        gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
        gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
        gApp.canvas = CreateCanvas(kWidth, kHeight);
        FillWithBackdropColour(gApp.canvas);
        gApp.pages = ViewPages();
        gApp.windowPages = WindowPages();
        gApp.pictureBeneath = FakeGrab;
        gApp.passThrough = false;
        slide = 1;
        grabs = 0;
        ShowWindow(overlay_, SW_SHOWNOACTIVATE);
        PresentCanvas(overlay_);
        // The overlay shows: its pages follow what lies beneath.
        FollowSlidesBeneath(overlay_);
    }

    void TearDown() override {
        gApp.pictureBeneath = nullptr;
        gApp.passThrough = false;
        gApp.pages = ViewPages();
        gApp.windowPages = WindowPages();
        ReleaseCanvas(gApp.canvas);
        DestroyWindow(overlay_);
    }

    // A pen stroke across the canvas on row y.
    void Stroke(LONG y) {
        StrokePen pen = StrokePenFor(ToolMode::Pen, 0, kReferenceDpi);
        DrawStroke({{10, y}, {kWidth - 10, y}}, pen);
        PresentCanvas(overlay_);
    }

    bool Inked(LONG y) const {
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return pixels[size_t(y) * kWidth + kWidth / 2] != kStartTintPixel;
    }

    // The pointer passes through while `turn` changes the slide beneath (a
    // click there, a show's timer), then drawing comes back.
    template <typename Turn>
    void PassThroughWhile(Turn turn) {
        SetPassThrough(overlay_, true);
        turn();
        SetPassThrough(overlay_, false);
    }

    size_t Shown() const { return gApp.pages.Of(BoardView::Desktop).ShownIndex(); }
    size_t Count() const { return gApp.pages.Of(BoardView::Desktop).Count(); }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr LONG kFirst = 30;
    static constexpr LONG kSecond = 80;
    HWND overlay_ = nullptr;
};

TEST_F(SlidesTest, ASlideTurnedWhileThePointerPassedThroughBringsItsOwnPageOrANewOne) {
    Stroke(kFirst);
    PassThroughWhile([] { slide = 2; });
    EXPECT_EQ(Count(), 2u) << "a new page for a slide not drawn on";
    EXPECT_EQ(Shown(), 1u);
    EXPECT_FALSE(Inked(kFirst)) << "slide 1's ink over slide 2";
    Stroke(kSecond);

    struct Step {
        int slide;
        size_t shown;
        bool first;
        bool second;
    } steps[] = {
        {1, 0, true, false},   // back, by the show's own keys
        {1, 0, true, false},   // nothing changed while passing through
        {2, 1, false, true},   // forward again
        {3, 2, false, false},  // a third slide: a third page, blank
        {1, 0, true, false},
    };
    for (const Step& step : steps) {
        PassThroughWhile([&] { slide = step.slide; });
        EXPECT_EQ(Shown(), step.shown) << "slide " << step.slide;
        EXPECT_EQ(Inked(kFirst), step.first) << "slide " << step.slide;
        EXPECT_EQ(Inked(kSecond), step.second) << "slide " << step.slide;
    }
    EXPECT_EQ(Count(), 3u);
}

// A page key keeps what lay beneath the page it leaves before the page
// turns, so the show's timer that turns the slide back later finds it.
TEST_F(SlidesTest, APageLeftByItsKeyIsFoundAgainByItsSlide) {
    Stroke(kFirst);
    TurnPageAndSlide(overlay_, PageRequest::Next, {});
    EXPECT_EQ(Shown(), 1u);
    slide = 2;  // the program beneath turned its slide after the ink
    Stroke(kSecond);
    TurnPageAndSlide(overlay_, PageRequest::Previous, {});
    slide = 1;
    EXPECT_TRUE(Inked(kFirst));
    EXPECT_FALSE(Inked(kSecond));

    // The show's timer turns to slide 2 while the overlay is hidden.
    ShowWindow(overlay_, SW_HIDE);
    slide = 2;
    ShowWindow(overlay_, SW_SHOWNOACTIVATE);
    FollowSlidesBeneath(overlay_);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_TRUE(Inked(kSecond));
    EXPECT_FALSE(Inked(kFirst));
}

// Only the desktop's pages follow the slides: a board covers them, and while
// the pointer passes through or the overlay is hidden nothing is compared.
TEST_F(SlidesTest, NothingIsGrabbedOnABoardWhileThePointerPassesThroughOrHidden) {
    int before = grabs;
    SetPassThrough(overlay_, true);
    int passing = grabs;
    FollowSlidesBeneath(overlay_);
    KeepWhatLiesBeneath(overlay_);
    EXPECT_EQ(grabs, passing);
    SetPassThrough(overlay_, false);
    EXPECT_EQ(passing, before + 1) << "the page left as the pointer passes through";

    ShowWindow(overlay_, SW_HIDE);
    int hidden = grabs;
    FollowSlidesBeneath(overlay_);
    EXPECT_EQ(grabs, hidden);
    ShowWindow(overlay_, SW_SHOWNOACTIVATE);

    ShowViewAsAction(BoardView::WhiteBoard);
    int board = grabs;
    FollowSlidesBeneath(overlay_);
    TurnPageAndSlide(overlay_, PageRequest::Next, {});
    EXPECT_EQ(grabs, board);
    EXPECT_EQ(gApp.pages.Of(BoardView::WhiteBoard).Count(), 2u);
    EXPECT_EQ(Count(), 1u);
}

// The real grab reads the whole primary screen into the small picture, with
// our windows' cells covered. Under Wine it holds the layered windows too,
// so the overlay uses no grab there.
TEST(PictureBeneathLayered, ShrinksTheWholePrimaryScreen) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    CanvasRect toolbar = {width - 224, height - 64, width, height};
    BeneathPicture picture = PictureBeneathLayered({&toolbar, 1});
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.screenWidth, width);
    EXPECT_EQ(picture.screenHeight, height);
    EXPECT_EQ(picture.columns, GridFor(width, height).columns);
    EXPECT_TRUE(picture.covered.back());
    EXPECT_FALSE(picture.covered.front());
    EXPECT_TRUE(SameBeneath(picture, PictureBeneathLayered({&toolbar, 1})));
}

}  // namespace
