#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "app/gdi.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"
#include "overlay/undo.h"

namespace {

using Picture = std::vector<uint32_t>;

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
        gApp.history = History();
    }

    void TearDown() override {
        gApp.history = History();
        ReleaseCanvas(gApp.canvas);
        DestroyWindow(window_);
    }

    Picture Shown() const {
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return Picture(pixels, pixels + size_t(gApp.canvas.width) * size_t(gApp.canvas.height));
    }

    // A brush stroke as the move handler draws it: segment by segment, each
    // a few pixels long, wandering across the canvas and over the others.
    void Stroke() {
        StrokePen pen = StrokePenFor(ToolMode::Brush, int(Next() % 30), kReferenceDpi);
        POINT at = {LONG(Next() % kWidth), LONG(Next() % kHeight)};
        OpenStrokeAction(at);
        for (int i = 0; i < 12; ++i) {
            POINT to = {std::clamp<LONG>(at.x + LONG(Next() % 25) - 12, -5, kWidth + 5),
                        std::clamp<LONG>(at.y + LONG(Next() % 25) - 12, -5, kHeight + 5)};
            DrawStrokeSegment(gApp.canvas, to, at, pen, nullptr);
            ExtendStrokeAction(to, pen);
            at = to;
        }
        CloseStrokeAction();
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

    // What the display-change handler does to the canvas: kept where it
    // was, cut where the screen shrank, the backdrop's tint where it grew.
    void ResizeCanvas(int width, int height) {
        ResizeHistory(width, height);
        Canvas resized = CreateCanvas(width, height);
        auto* to = static_cast<uint32_t*>(resized.bits);
        std::fill_n(to, size_t(width) * size_t(height), uint32_t(kBackdropPixel));
        const auto* from = static_cast<const uint32_t*>(gApp.canvas.bits);
        for (int y = 0; y < std::min(height, gApp.canvas.height); ++y) {
            std::copy_n(from + y * gApp.canvas.width, std::min(width, gApp.canvas.width),
                        to + y * width);
        }
        ReleaseCanvas(gApp.canvas);
        gApp.canvas = resized;
    }

    static Picture Cropped(const Picture& picture, int width, int height, int newWidth,
                           int newHeight) {
        Picture cropped(size_t(newWidth) * size_t(newHeight), kBackdropPixel);
        for (int y = 0; y < std::min(height, newHeight); ++y) {
            for (int x = 0; x < std::min(width, newWidth); ++x) {
                cropped[y * newWidth + x] = picture[y * width + x];
            }
        }
        return cropped;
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
    ASSERT_EQ(gApp.history.UndoDepth(), History::kDepth);
    ASSERT_LT(gApp.history.PatchedActions(), History::kDepth) << "no replay would be tested";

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
    ASSERT_EQ(gApp.history.UndoDepth(), History::kDepth);
    ASSERT_LT(gApp.history.PatchedActions(), History::kDepth) << "no replay would be tested";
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

TEST_F(UndoTest, ReplaysAfterTheScreenShrankAndGrewStayCut) {
    std::vector<Picture> states = {Shown()};
    for (int i = 0; i < 40; ++i) {
        Stroke();
        states.push_back(Shown());
    }
    for (int i = 0; i < 20; ++i) {
        UndoOnOverlay(window_);
    }
    ResizeCanvas(60, 40);
    ResizeCanvas(kWidth, kHeight);
    for (Picture& state : states) {
        state = Cropped(Cropped(state, kWidth, kHeight, 60, 40), 60, 40, kWidth, kHeight);
    }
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

}  // namespace
