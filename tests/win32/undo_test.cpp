#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "state/app_state.h"
#include "stroke_drawing.h"
#include "base/gdi.h"
#include "failing_new.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"
#include "overlay/actions.h"
#include "overlay/pens.h"

namespace {

using Picture = std::vector<uint32_t>;

// What the window manager was last handed for the overlay, pixel by pixel:
// the presents below write the canvas's pixels here, the whole canvas or
// the dirty part, as the real ones hand them to the screen.
Picture screen;
CanvasRect lastPresented;

void TakeFromCanvas(const RECT& part) {
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
    screen.resize(size_t(gApp.canvas.width) * size_t(gApp.canvas.height));
    for (LONG y = part.top; y < part.bottom; ++y) {
        for (LONG x = part.left; x < part.right; ++x) {
            screen[y * gApp.canvas.width + x] = pixels[y * gApp.canvas.width + x];
        }
    }
    lastPresented = {int(part.left), int(part.top), int(part.right), int(part.bottom)};
}

BOOL WINAPI PresentWhole(HWND, HDC, POINT*, SIZE* size, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                         DWORD) {
    TakeFromCanvas({0, 0, size->cx, size->cy});
    return TRUE;
}

BOOL WINAPI PresentPart(HWND, const UPDATELAYEREDWINDOWINFO* info) {
    TakeFromCanvas(*info->prcDirty);
    return TRUE;
}

// On a canvas this small a few dozen crossing brush strokes fill the
// patches' budget of one canvas, so undos draw the strokes before them again
// from the base, redos draw their own again and the oldest are folded into
// the base: every replay is GDI+ on the canvas, as in the program.
class UndoTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        gApp.overlayBlend = kOverlayBlend;
        gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
        gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
        gApp.canvas = CreateCanvas(kWidth, kHeight);
        OwnedGraphics graphics(OpenCanvasGraphics(gApp.canvas));
        DrawBackdrop(gApp.canvas, graphics);
        // No floor under the patches' budget of one canvas, or nothing
        // would be let go on so small a canvas.
        gApp.pages.ShownPage() = History(0);
    }

    void TearDown() override {
        FailAllocationAfter(-1);
        gApp.pages.ShownPage() = History();
        ReleaseCanvas(gApp.canvas);
        DestroyWindow(window_);
        ShowPresentsOnScreen();
    }

    // The presents fill `screen` instead of the window.
    static void PresentsToPicture() {
        gApp.updateLayeredWindow = PresentWhole;
        gApp.updateLayeredWindowIndirect = PresentPart;
    }

    static void ShowPresentsOnScreen() {
        gApp.updateLayeredWindow = ResolveUpdateLayeredWindow();
        gApp.updateLayeredWindowIndirect = ResolveUpdateLayeredWindowIndirect();
    }

    // The canvas as it was first made, and the strokes drawn again on it.
    void StartAgain(int strokes) {
        ReleaseCanvas(gApp.canvas);
        gApp.canvas = CreateCanvas(kWidth, kHeight);
        OwnedGraphics graphics(OpenCanvasGraphics(gApp.canvas));
        DrawBackdrop(gApp.canvas, graphics);
        gApp.pages.ShownPage() = History(0);
        seed_ = 7;
        for (int i = 0; i < strokes; ++i) {
            Stroke();
        }
        PresentCanvas(window_);
    }

    Picture Shown() const {
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return Picture(pixels, pixels + size_t(gApp.canvas.width) * size_t(gApp.canvas.height));
    }

    // `states` holds the canvas after each action, the last one shown now:
    // every state the depth reaches must come back exactly, by undo and then
    // by redo, with at least one action drawn again rather than patched.
    void ExpectEveryStateBackThroughReplays(const std::vector<Picture>& states) {
        ASSERT_EQ(gApp.pages.ShownPage().UndoDepth(), History::kDepth);
        ASSERT_LT(gApp.pages.ShownPage().PatchedActions(), History::kDepth)
            << "no replay would be tested";
        for (size_t shown = states.size() - 1; shown > states.size() - 1 - History::kDepth;) {
            UndoOnOverlay(window_);
            --shown;
            ASSERT_EQ(Shown(), states[shown]) << "after the undo back to state " << shown;
        }
        for (size_t shown = states.size() - 1 - History::kDepth; shown < states.size() - 1;) {
            RedoOnOverlay(window_);
            ++shown;
            ASSERT_EQ(Shown(), states[shown]) << "after the redo to state " << shown;
        }
    }

    // A brush stroke as the move handler draws it: segment by segment, each
    // a few pixels long, from a press on the screen, wandering across the
    // canvas and over the others, beyond a smaller screen too.
    void Stroke() {
        StrokePen pen = StrokePenFor(ToolMode::Brush, int(Next() % 30), kReferenceDpi);
        std::vector<POINT> points = {{LONG(Next() % unsigned(gApp.canvas.shownWidth)),
                                      LONG(Next() % unsigned(gApp.canvas.shownHeight))}};
        for (int i = 0; i < 12; ++i) {
            POINT at = points.back();
            points.push_back({std::clamp<LONG>(at.x + LONG(Next() % 25) - 12, -5, kWidth + 5),
                              std::clamp<LONG>(at.y + LONG(Next() % 25) - 12, -5, kHeight + 5)});
        }
        std::optional<RECT> cut = ShownCut();
        DrawStroke(points, pen, cut ? &*cut : nullptr);
    }

    // A shape as the handlers draw it: opened at the press, dragged about,
    // closed at the release. The canvas must then hold what it held at the
    // press with the last figure drawn once over it.
    void Shape() {
        StrokePen pen = StrokePenFor(ToolMode(1 + Next() % 3), int(Next() % 30), kReferenceDpi);
        auto kind = ShapeKind(Next() % 4);
        POINT at = {LONG(Next() % kWidth), LONG(Next() % kHeight)};
        Picture pressed = Shown();
        OpenShapeAction(kind, at, pen);
        POINT to = at;
        for (int i = 0; i < 6; ++i) {
            to = {LONG(Next() % (kWidth + 10)) - 5, LONG(Next() % (kHeight + 10)) - 5};
            DragShapeAction(to);
        }
        CloseStrokeAction();

        Canvas once = CreateCanvas(kWidth, kHeight);
        std::copy(pressed.begin(), pressed.end(), static_cast<uint32_t*>(once.bits));
        DrawShape(once, kind, at, to, pen, nullptr);
        const auto* drawn = static_cast<const uint32_t*>(once.bits);
        EXPECT_EQ(Shown(), Picture(drawn, drawn + kWidth * kHeight))
            << "not the last figure over the canvas of the press";
        ReleaseCanvas(once);
    }

    // What the display-change handler does to the canvas: it keeps the
    // largest size the screen has had and shows the screen's part of it.
    void ResizeCanvas(int width, int height, int keptWidth, int keptHeight) {
        ASSERT_TRUE(ResizeCanvasAndHistory(width, height));
        ASSERT_EQ(gApp.canvas.width, keptWidth);
        ASSERT_EQ(gApp.canvas.height, keptHeight);
        ASSERT_EQ(gApp.canvas.shownWidth, width);
        ASSERT_EQ(gApp.canvas.shownHeight, height);
    }

    // The pixels of `picture` (`width` a row) outside its top-left
    // shownWidth x shownHeight.
    static Picture Beyond(const Picture& picture, int width, int shownWidth, int shownHeight) {
        Picture beyond;
        for (size_t i = 0; i < picture.size(); ++i) {
            if (int(i % size_t(width)) >= shownWidth || int(i / size_t(width)) >= shownHeight) {
                beyond.push_back(picture[i]);
            }
        }
        return beyond;
    }

    unsigned Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    static constexpr int kWidth = 96;
    static constexpr int kHeight = 72;
    HWND window_ = nullptr;
    unsigned seed_ = 7;
};

TEST_F(UndoTest, EveryStateComesBackByteForByteThroughReplaysAndFolds) {
    std::vector<Picture> states = {Shown()};
    for (int i = 0; i < 130; ++i) {
        if (i == 60) {
            ClearCanvasAsAction();
        } else {
            Stroke();
        }
        states.push_back(Shown());
    }
    ExpectEveryStateBackThroughReplays(states);
}

// Shapes among strokes: each is one action, and its replay draws the very
// figure the rubber band left.
TEST_F(UndoTest, ShapesComeBackByteForByteAmongStrokesThroughReplays) {
    std::vector<Picture> states = {Shown()};
    for (int i = 0; i < 120; ++i) {
        if (i % 3 == 0) {
            Shape();
        } else {
            Stroke();
        }
        states.push_back(Shown());
    }
    ExpectEveryStateBackThroughReplays(states);
}

// A projector that duplicates the screen shrinks it for a lesson. While it
// is small, strokes draw only on what shows, the whole shown part and no
// more goes to the window manager, undo and redo reach the strokes beyond
// it, and a clear takes the whole canvas. Grown back, every state comes
// back byte for byte, through replays drawn with and without the cut.
TEST_F(UndoTest, InkBeyondASmallerScreenComesBackWithItsUndoSteps) {
    PresentsToPicture();
    std::vector<Picture> states = {Shown()};
    for (int i = 0; i < 40; ++i) {
        Stroke();
        states.push_back(Shown());
    }
    for (int i = 0; i < 5; ++i) {
        UndoOnOverlay(window_);
    }
    states.resize(36);
    ResizeCanvas(60, 40, kWidth, kHeight);
    ASSERT_EQ(Shown(), states[35]) << "the change itself touched the canvas";
    for (int i = 0; i < 8; ++i) {
        Stroke();
        states.push_back(Shown());
        ASSERT_EQ(Beyond(Shown(), kWidth, 60, 40), Beyond(states[35], kWidth, 60, 40))
            << "stroke " << i << " on the smaller screen drew beyond it";
    }
    ClearCanvasAsAction();
    ASSERT_EQ(Shown(), Picture(size_t(kWidth) * kHeight, kClearedTintPixel))
        << "the clear left ink beyond the smaller screen";
    states.push_back(Shown());
    for (int i = 0; i < 3; ++i) {
        Stroke();
        states.push_back(Shown());
    }
    for (size_t shown = states.size() - 1; shown > 20;) {
        UndoOnOverlay(window_);
        --shown;
        ASSERT_EQ(Shown(), states[shown]) << "after the undo back to state " << shown;
        ASSERT_TRUE(lastPresented.right <= 60 && lastPresented.bottom <= 40)
            << "presented beyond the smaller screen to " << lastPresented.right << ","
            << lastPresented.bottom;
    }
    ResizeCanvas(kWidth, kHeight, kWidth, kHeight);
    ASSERT_EQ(Shown(), states[20]);
    for (size_t shown = 21; shown < states.size(); ++shown) {
        RedoOnOverlay(window_);
        ASSERT_EQ(Shown(), states[shown]) << "after the redo to state " << shown;
    }
    for (size_t shown = states.size() - 1; shown > 0;) {
        UndoOnOverlay(window_);
        --shown;
        ASSERT_EQ(Shown(), states[shown]) << "after the undo back to state " << shown;
    }
}

// A screen too large for any canvas: the display-change handler keeps the
// canvas and the history as they were, so the next stroke does not find the
// history at another size and start it afresh, dropping every undo.
TEST_F(UndoTest, ASizeWithoutACanvasLeavesCanvasAndHistoryAsTheyWere) {
    std::vector<Picture> states = {Shown()};
    for (int i = 0; i < 5; ++i) {
        Stroke();
        states.push_back(Shown());
    }
    UndoOnOverlay(window_);
    ASSERT_FALSE(ResizeCanvasAndHistory(32000, 32000));
    EXPECT_EQ(gApp.canvas.width, kWidth);
    EXPECT_EQ(gApp.canvas.height, kHeight);
    ASSERT_EQ(Shown(), states[4]);
    RedoOnOverlay(window_);
    ASSERT_EQ(Shown(), states[5]) << "the redo went with the size change";
    Stroke();
    for (size_t shown = 6; shown-- > 0;) {
        UndoOnOverlay(window_);
        ASSERT_EQ(Shown(), states[shown]) << "after the undo back to state " << shown;
    }
}

// An undo whose action has no patch draws the canvas again from the base.
// Should memory run out half-way, the history is given up; the canvas then
// holds neither the state before nor the one after, and the screen must show
// what it holds.
TEST_F(UndoTest, AReplayThatRunsOutOfMemoryShowsTheWholeCanvas) {
    constexpr int kStrokes = 40;
    PresentsToPicture();
    StartAgain(kStrokes);
    // Which undo draws again, and how many allocations it makes.
    int replay = 0;
    long allocations = 0;
    for (int undo = 1; undo <= kStrokes && !replay; ++undo) {
        ResetAllocationCount();
        UndoOnOverlay(window_);
        if (lastPresented.left == 0 && lastPresented.top == 0 && lastPresented.right == kWidth &&
            lastPresented.bottom == kHeight) {
            replay = undo;
            allocations = AllocationCount();
        }
    }
    ASSERT_GT(replay, 1) << "no undo drew again";
    ASSERT_GT(allocations, 4);

    StartAgain(kStrokes);
    for (int undo = 1; undo < replay; ++undo) {
        UndoOnOverlay(window_);
    }
    Picture before = Shown();
    ASSERT_EQ(screen, before);
    FailAllocationAfter(allocations / 2);
    UndoOnOverlay(window_);
    FailAllocationAfter(-1);
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth() + gApp.pages.ShownPage().RedoDepth(), 0u)
        << "the history was kept";
    ASSERT_NE(Shown(), before) << "the replay gave up before it drew";
    EXPECT_EQ(screen, Shown()) << "the screen does not show what the canvas holds";
}

// A redo whose action has no patch draws the action again and only then
// takes its patch; memory that runs out there leaves the action drawn on a
// canvas the history no longer follows, and the screen must show it.
TEST_F(UndoTest, ARedoThatRunsOutOfMemoryAfterDrawingShowsTheWholeCanvas) {
    constexpr int kStrokes = 40;
    PresentsToPicture();
    StartAgain(kStrokes);
    for (int undo = 0; undo < kStrokes; ++undo) {
        UndoOnOverlay(window_);
    }
    // The patches of the newest strokes, taken back first, went first.
    for (int redo = 1; redo < kStrokes; ++redo) {
        RedoOnOverlay(window_);
    }
    Picture before = Shown();
    ASSERT_EQ(screen, before);
    FailAllocationAfter(0);
    RedoOnOverlay(window_);
    FailAllocationAfter(-1);
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth() + gApp.pages.ShownPage().RedoDepth(), 0u)
        << "the history was kept";
    ASSERT_NE(Shown(), before) << "the redo gave up before it drew";
    EXPECT_EQ(screen, Shown()) << "the screen does not show what the canvas holds";
}

}  // namespace
