#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/eraser.h"
#include "drawing/history.h"

namespace {

constexpr uint32_t kTint = 0x03030000;
constexpr uint32_t kCleared = 0x01010000;

// Paints like a translucent brush: a pixel's new value depends on its old
// one, so strokes that cross build up, and drawing a stroke twice or over the
// wrong pixels gives other bytes. A step covers the pen's square around its
// point, inside the part of the canvas the history expects it to change.
void PaintStep(PixelView canvas, const StrokeStep& step, int clipWidth, int clipHeight) {
    int half = step.pen.width / 2;
    for (int y = step.at.y - half; y <= step.at.y + half; ++y) {
        for (int x = step.at.x - half; x <= step.at.x + half; ++x) {
            if (x >= 0 && y >= 0 && x < clipWidth && y < clipHeight) {
                uint32_t& pixel = canvas.pixels[y * canvas.width + x];
                pixel = pixel * 33 + step.pen.argb;
            }
        }
    }
}

// A shape's figure as the fake draws it: a step at each of its two points,
// nothing when they are one.
void PaintShape(PixelView canvas, const Action& shape, int clipWidth, int clipHeight) {
    const StrokeStep& from = shape.steps.front();
    const StrokeStep& to = shape.steps.back();
    if (ShapeIsEmpty(from.at, to.at)) {
        return;
    }
    PaintStep(canvas, {from.at, to.pen}, clipWidth, clipHeight);
    PaintStep(canvas, to, clipWidth, clipHeight);
}

// The screen shows the whole canvas unless `shown` says less.
class FakePainter final : public ActionPainter {
public:
    explicit FakePainter(std::vector<uint32_t>& canvas, int& width, int& height,
                         const CanvasPoint* shown = nullptr)
        : canvas_(canvas), width_(width), height_(height), shown_(shown) {}

    PixelView View() {
        return {canvas_.data(), width_, height_, shown_ ? shown_->x : width_,
                shown_ ? shown_->y : height_};
    }

    void Paint(const Action& action) override {
        ++paints;
        // The history draws these itself, by its own exact arithmetic.
        EXPECT_NE(action.kind, ActionKind::Erase);
        EXPECT_NE(action.kind, ActionKind::Fill);
        int clipWidth = std::min(action.clipWidth, width_);
        int clipHeight = std::min(action.clipHeight, height_);
        if (action.kind == ActionKind::Clear) {
            for (int y = 0; y < clipHeight; ++y) {
                std::fill_n(canvas_.begin() + y * width_, clipWidth, kCleared);
            }
            return;
        }
        if (action.kind == ActionKind::Shape) {
            PaintShape(View(), action, clipWidth, clipHeight);
            return;
        }
        for (size_t i = 1; i < action.steps.size(); ++i) {
            PaintStep(View(), action.steps[i], clipWidth, clipHeight);
        }
    }

    int paints = 0;

private:
    std::vector<uint32_t>& canvas_;
    int& width_;
    int& height_;
    const CanvasPoint* shown_;
};

// The history beside a plain model of it: every state the canvas has been
// in, which of them the canvas should show, and how many steps back and
// forward the user may go. The canvas keeps the largest size the screen has
// had; strokes, shapes and erasures draw only on the part the screen shows.
class Script {
public:
    // A board's page starts on its board's colour.
    Script(int width, int height, bool noisyBackdrop, BoardView view = BoardView::Desktop)
        : history(0, view == BoardView::Desktop ? Background{} : BackgroundOf(view)),
          width_(width),
          height_(height),
          screen_{width, height},
          painter_(canvas_, width_, height_, &screen_) {
        canvas_.assign(size_t(width) * size_t(height), history.CurrentBackground().pixel);
        if (noisyBackdrop) {
            for (size_t i = 0; i < canvas_.size(); ++i) {
                canvas_[i] = uint32_t(i * 2654435761u);
            }
        }
        states_.push_back(canvas_);
        backgrounds_.push_back(history.CurrentBackground());
    }

    // Runs words such as "S12" (twelve strokes), "P1" (a press with no move),
    // "E1" (a stroke whose segments all lie off the canvas), "O1" (a stroke
    // left open), "G2" (two shapes dragged about), "Q1" (a shape pressed
    // without a move), "B1" (a shape dragged back to its press), "H1" (a
    // shape left open), "C1" (a clear), "X2" (two erase drags), "T1" (an
    // erase tap), "M1" (three contacts' ink at once), "N1" (the same with one
    // taken back half-way), "A1" (an erase of all ink), "U3" (three undos), "R2" (two redos),
    // "Z40x30" (the screen's new size), checking after each.
    void Run(const std::string& words) {
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            if (word[0] == 'Z') {
                int width = 0;
                int height = 0;
                ASSERT_EQ(std::sscanf(word.c_str(), "Z%dx%d", &width, &height), 2) << word;
                Resize(width, height);
                Check(word);
                continue;
            }
            int count = std::stoi(word.substr(1));
            for (int i = 0; i < count; ++i) {
                Step(word[0]);
                Check(word + " #" + std::to_string(i + 1));
                if (testing::Test::HasFailure()) {
                    return;
                }
            }
        }
    }

    int Paints() const { return painter_.paints; }

    // No floor under the budget of one canvas: on this small canvas the
    // patches of a few dozen strokes fill it, so drops and replays happen.
    History history;

private:
    void Step(char op) {
        // Whatever comes next ends a stroke left open as an action.
        if (open_) {
            NewState();
            open_ = false;
        }
        switch (op) {
            case 'S':
                Stroke(3 + int(Next() % 6), false);
                break;
            case 'P':
                Stroke(0, false);
                break;
            case 'E':
                OffCanvasStroke();
                break;
            case 'O':
                Stroke(4, true);
                break;
            case 'G':
                Shape(4, Ending::Elsewhere);
                break;
            case 'Q':
                Shape(0, Ending::Elsewhere);
                break;
            case 'B':
                Shape(3, Ending::AtThePress);
                break;
            case 'H':
                Shape(3, Ending::LeftOpen);
                break;
            case 'C':
                // The whole canvas, also beyond a screen smaller than it.
                history.Clear(painter_.View(), painter_);
                ASSERT_TRUE(std::all_of(canvas_.begin(), canvas_.end(),
                                        [](uint32_t pixel) { return pixel == kCleared; }));
                NewState(BackgroundOf(BoardView::Desktop));
                break;
            case 'X':
                Erase(1 + int(Next() % 5));
                break;
            case 'M':
                Ink(false);
                break;
            case 'N':
                Ink(true);
                break;
            case 'T':
                Erase(0);
                break;
            case 'A': {
                // The view stays; its ink goes as a clear's would.
                Background now = BackgroundOf(Shown());
                history.EraseAll(painter_.View(), painter_);
                ASSERT_TRUE(std::all_of(canvas_.begin(), canvas_.end(),
                                        [&](uint32_t pixel) { return pixel == now.pixel; }));
                NewState(now);
                break;
            }
            case 'U':
                history.Undo(painter_.View(), painter_);
                if (done_ > 0) {
                    --done_;
                    ++undone_;
                    --shown_;
                }
                break;
            case 'R':
                history.Redo(painter_.View(), painter_);
                if (undone_ > 0) {
                    --undone_;
                    ++done_;
                    ++shown_;
                }
                break;
        }
    }

    // A stroke of random points and pens, drawn segment by segment as the
    // move handler draws it; crossing strokes overlap.
    void Stroke(int segments, bool leaveOpen) {
        static constexpr int kWidths[] = {1, 5, 15};
        CanvasPoint at = {int(Next() % uint32_t(screen_.x)), int(Next() % uint32_t(screen_.y))};
        history.OpenStroke(painter_.View(), painter_, at);
        for (int i = 0; i < segments; ++i) {
            at = {std::clamp(at.x + int(Next() % 17) - 8, -3, width_ + 3),
                  std::clamp(at.y + int(Next() % 17) - 8, -3, height_ + 3)};
            StrokePen pen = {0x78000000u | (Next() & 0xFFFFFF), kWidths[Next() % 3]};
            PaintStep(painter_.View(), {at, pen}, screen_.x, screen_.y);
            history.ExtendStroke(at, pen);
        }
        if (leaveOpen) {
            open_ = true;
            return;
        }
        history.CloseStroke(painter_.View(), painter_);
        NewState();
    }

    // An erase drag of random segments, tips of two widths; the canvas must
    // then hold what the pixel rule alone makes of it.
    void Erase(int segments) {
        int tip = Next() % 2 ? 9 : 16;
        uint32_t background = backgrounds_[shown_].pixel;
        CanvasPoint at = {int(Next() % uint32_t(screen_.x)), int(Next() % uint32_t(screen_.y))};
        std::vector<uint32_t> expected = canvas_;
        EraseSegment(expected.data(), width_, height_, at, at, tip, background, screen_.x,
                     screen_.y);
        history.OpenErase(painter_.View(), painter_, at, tip);
        for (int i = 0; i < segments; ++i) {
            CanvasPoint to = {at.x + int(Next() % 31) - 15, at.y + int(Next() % 31) - 15};
            EraseSegment(expected.data(), width_, height_, at, to, tip, background, screen_.x,
                         screen_.y);
            history.ExtendErase(painter_.View(), to);
            at = to;
        }
        history.CloseStroke(painter_.View(), painter_);
        ASSERT_EQ(canvas_, expected);
        NewState();
    }

    // Three contacts at once, their pieces interleaved, the third erasing.
    // With `takeBack` one of them is taken back half-way, as a palm or a
    // cancel is, and erases from then on: the canvas must then hold what the
    // others' pieces and its later ones alone make, in their order.
    void Ink(bool takeBack) {
        static constexpr int kWidths[] = {1, 5, 15};
        uint32_t background = backgrounds_[shown_].pixel;
        std::vector<uint32_t> expected = canvas_;
        std::vector<InkItem> kept;
        CanvasPoint at[3];
        for (CanvasPoint& point : at) {
            point = {int(Next() % uint32_t(width_)), int(Next() % uint32_t(height_))};
        }
        uint32_t dropped = Next() % 3;
        history.OpenInk(painter_.View(), painter_);
        for (int i = 0; i < 12; ++i) {
            uint32_t contact = Next() % 3;
            CanvasPoint to = {std::clamp(at[contact].x + int(Next() % 17) - 8, -3, width_ + 3),
                              std::clamp(at[contact].y + int(Next() % 17) - 8, -3, height_ + 3)};
            bool erase = contact == 2 || (takeBack && i > 6 && contact == dropped);
            InkItem item = {
                contact, erase, at[contact], to,
                erase ? StrokePen{0, 9}
                      : StrokePen{0x78000000u | (Next() & 0xFFFFFF), kWidths[Next() % 3]}};
            if (erase) {
                history.InkErase(painter_.View(), painter_, contact, item.from, to, 9);
            } else {
                history.InkSegment(painter_.View(), painter_, contact, item.from, to, item.pen);
            }
            kept.push_back(item);
            at[contact] = to;
            if (takeBack && i == 6) {
                history.TakeBackContact(painter_.View(), painter_, dropped);
                kept.erase(std::remove_if(kept.begin(), kept.end(),
                                          [&](const InkItem& k) { return k.contact == dropped; }),
                           kept.end());
            }
        }
        history.CloseStroke(painter_.View(), painter_);
        for (const InkItem& item : kept) {
            if (item.erase) {
                EraseSegment(expected.data(), width_, height_, item.from, item.to, item.pen.width,
                             background, width_, height_);
            } else {
                PaintStep({expected.data(), width_, height_, width_, height_}, {item.to, item.pen},
                          width_, height_);
            }
        }
        ASSERT_EQ(canvas_, expected);
        NewState();
    }

    BoardView Shown() const { return backgrounds_[shown_].view; }

    // A stroke along the canvas's top edge but just outside it, as a drag
    // beyond the screen is read.
    void OffCanvasStroke() {
        history.OpenStroke(painter_.View(), painter_, {0, -5});
        for (int x = 4; x < width_; x += 4) {
            StrokePen pen = {0x78FF0000u, 5};
            PaintStep(painter_.View(), {{x, -5}, pen}, screen_.x, screen_.y);
            history.ExtendStroke({x, -5}, pen);
        }
        history.CloseStroke(painter_.View(), painter_);
        NewState();
    }

    enum class Ending { Elsewhere, AtThePress, LeftOpen };

    // A shape dragged through random points, each drag checked: the canvas
    // must hold what it held at the press with only the last figure over
    // it, and the part said to have changed must hold every changed pixel.
    void Shape(int drags, Ending ending) {
        static constexpr int kWidths[] = {1, 5, 15};
        CanvasPoint at = {int(Next() % uint32_t(screen_.x)), int(Next() % uint32_t(screen_.y))};
        StrokePen pen = {0x78000000u | (Next() & 0xFFFFFF), kWidths[Next() % 3]};
        Action figure;
        figure.kind = ActionKind::Shape;
        figure.shape = ShapeKind(Next() % 4);
        figure.steps = {{at, pen}, {at, pen}};
        history.OpenShape(painter_.View(), painter_, figure.shape, at, pen);
        const std::vector<uint32_t> pressed = canvas_;
        for (int i = 0; i <= drags; ++i) {
            CanvasPoint to = {int(Next() % uint32_t(width_ + 6)) - 3,
                              int(Next() % uint32_t(height_ + 6)) - 3};
            if (i == drags) {
                if (ending != Ending::AtThePress) {
                    break;
                }
                to = at;
            }
            figure.steps.back().at = to;
            std::vector<uint32_t> before = canvas_;
            CanvasRect changed = history.DragShape(painter_.View(), painter_, to);
            std::vector<uint32_t> expected = pressed;
            PaintShape({expected.data(), width_, height_, width_, height_}, figure, screen_.x,
                       screen_.y);
            ASSERT_EQ(canvas_, expected) << "drag " << i;
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    bool inside = x >= changed.left && x < changed.right && y >= changed.top &&
                                  y < changed.bottom;
                    ASSERT_TRUE(inside || before[y * width_ + x] == canvas_[y * width_ + x])
                        << "drag " << i << " changed " << x << "," << y << " outside its part";
                }
            }
        }
        if (ending == Ending::LeftOpen) {
            open_ = !ShapeIsEmpty(at, figure.steps.back().at);
            return;
        }
        history.CloseStroke(painter_.View(), painter_);
        if (!ShapeIsEmpty(at, figure.steps.back().at)) {
            NewState();
        }
    }

    // An action that changed no pixel and no background is none: the state
    // stays, and so does what could be done again.
    void NewState(std::optional<Background> background = std::nullopt) {
        Background after = background.value_or(backgrounds_[shown_]);
        if (canvas_ == states_[shown_] && after == backgrounds_[shown_]) {
            return;
        }
        states_.resize(shown_ + 1);
        backgrounds_.resize(shown_ + 1);
        states_.push_back(canvas_);
        backgrounds_.push_back(after);
        ++shown_;
        done_ = std::min(done_ + 1, History::kDepth);
        undone_ = 0;
    }

    // The canvas grows to the larger of each side and never shrinks.
    void Resize(int width, int height) {
        int keptWidth = std::max(width, width_);
        int keptHeight = std::max(height, height_);
        history.Grow(keptWidth, keptHeight);
        for (std::vector<uint32_t>& state : states_) {
            state = Grown(state, keptWidth, keptHeight);
        }
        canvas_ = Grown(canvas_, keptWidth, keptHeight);
        width_ = keptWidth;
        height_ = keptHeight;
        screen_ = {width, height};
    }

    // What the canvas grows by holds the background current at the change,
    // in every state alike.
    std::vector<uint32_t> Grown(const std::vector<uint32_t>& picture, int width, int height) {
        std::vector<uint32_t> grown(size_t(width) * size_t(height), backgrounds_[shown_].pixel);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                grown[y * width + x] = picture[y * width_ + x];
            }
        }
        return grown;
    }

    void Check(const std::string& where) {
        if (open_) {
            return;
        }
        EXPECT_EQ(history.UndoDepth(), done_) << where;
        EXPECT_EQ(history.RedoDepth(), undone_) << where;
        EXPECT_LE(history.PatchBytes(), history.PatchBudget()) << where;
        EXPECT_EQ(history.CurrentBackground(), backgrounds_[shown_]) << where;
        ASSERT_EQ(canvas_.size(), states_[shown_].size()) << where;
        size_t wrong = 0;
        for (size_t i = 0; i < canvas_.size(); ++i) {
            wrong += canvas_[i] != states_[shown_][i];
        }
        EXPECT_EQ(wrong, 0u) << "pixels unlike state " << shown_ << " after " << where;
    }

    uint32_t Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    int width_;
    int height_;
    // The part of the canvas the screen shows.
    CanvasPoint screen_;
    std::vector<uint32_t> canvas_;
    FakePainter painter_;
    std::vector<std::vector<uint32_t>> states_;
    std::vector<Background> backgrounds_;
    size_t shown_ = 0;
    size_t done_ = 0;
    size_t undone_ = 0;
    bool open_ = false;
    uint32_t seed_ = 12345;
};

TEST(History, EveryUndoAndRedoGivesBackTheStateItLeadsToExactly) {
    struct Case {
        const char* rule;
        bool noisyBackdrop;
        const char* words;
        BoardView view = BoardView::Desktop;
    } cases[] = {
        {"undo and redo step through crossing strokes", false, "S6 U6 R6 U3 R1"},
        {"nothing to undo or redo is harmless", false, "U2 R2 S2 R3 U5"},
        {"a press with no move is no action", false, "S2 P1 U1 R1 U2 R2"},
        {"a press with no move keeps what could be redone", false, "S3 U2 P1 R2 U3 R3"},
        {"a stroke off the canvas is no action", false, "S3 U1 E1 R1 U3 E2 R3"},
        {"a clear of a cleared canvas is no action", false, "S3 C1 C1 U1 R1 U2 C1 C1 R2 U4"},
        {"a clear of a cleared canvas keeps what could be redone", false, "S2 C1 S1 U1 C1 R1"},
        {"a new stroke drops what could have been redone", false, "S4 U2 S1 R2 U2 R2"},
        {"a clear is an action, undone to the drawing", false, "S5 C1 U1 R1 U1 S2 U3 R3"},
        {"a stroke left open ends as an action before an undo", false, "S2 O1 U1 U1 R2"},
        {"a stroke left open ends before a redo, which it drops", false, "S2 U1 O1 R1 U2"},
        {"a stroke left open ends before the next press", false, "O1 S1 U2 R2"},
        {"the last 100 are kept, the older folded in", false, "S105 U101 R101 U100"},
        {"clears fold in like strokes", false, "S40 C1 S40 C1 S30 U100 R100"},
        {"a shape is one action among strokes", false, "S3 G4 U5 R3 S1 G2 U4 R4"},
        {"a shape without a figure is no action and keeps redo", false, "S3 G2 U2 Q2 B2 R2 U4"},
        {"a shape left open ends before an undo", false, "S2 H1 U1 R1 H1 S1 U3 R3"},
        {"shapes fold in and replay from the base", true, "G60 S60 U100 R100"},
        {"several contacts' ink is one action, a contact taken back leaves the others' exactly",
         false, "S3 M4 N4 U6 R6 S2 N2 U8 R3"},
        {"ink folds in and replays from the base", true, "N60 M50 U100 R100"},
        {"patches over their budget go, the oldest first", true, "S150 U100 R50 S3 U60"},
        {"a clear over its budget is drawn again from the base", true, "S20 C1 U1 R1 S120 U100"},
        {"an erase drag is one action, undone and redone exactly", false, "S6 X3 T2 U5 R5 U2"},
        {"an erase over bare background is no action and keeps redo", false,
         "S3 A1 X2 T1 U1 R1 S1 U1 A1 R1 U2"},
        {"an erase after a clear brings back the clear's tint", false, "S6 C1 S6 X4 U3 R3"},
        {"erase-all keeps the board and is one action", false, "S7 X2 A1 A1 U2 R2 C1 U1",
         BoardView::WhiteBoard},
        {"erase-all over bare background is no action", false, "S2 A1 A1 U1 R1 A1 U2 R2",
         BoardView::BlackBoard},
        {"a board's erasures fold in and replay from the base", true,
         "S30 X20 A1 S30 C1 X10 U100 R100 U50 S1", BoardView::WhiteBoard},
        {"erasures over their budget are drawn again from the base", true,
         "S20 X60 A1 X40 U100 R100", BoardView::BlackBoard},
        {"erasures folded into the base come back when it is drawn again", true,
         "S2 X5 A1 S100 U100 R100", BoardView::WhiteBoard},
        {"a base that is one board's colour is drawn again exactly", false, "S150 U100 R20 A1 U3",
         BoardView::BlackBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Script script(64, 48, c.noisyBackdrop, c.view);
        script.Run(c.words);
    }
}

TEST(History, PatchesStayWithinOneCanvasOfMemoryAndTheNewestKeepTheirs) {
    Script script(64, 48, true);
    script.Run("S100");
    EXPECT_LT(script.history.PatchedActions(), script.history.UndoDepth());
    EXPECT_GT(script.history.PatchedActions(), 0u);
    EXPECT_LE(script.history.PatchBytes(), 64u * 48u * 4u);
}

// On a small screen one canvas holds the patches of only part of the depth;
// the floor keeps them all, so no undo draws everything again.
TEST(History, ThePatchBudgetIsOneCanvasOrTheFloorWhicheverIsLarger) {
    struct Case {
        int width;
        int height;
        size_t floor;
        size_t budget;
    } cases[] = {
        {64, 48, 0, 64 * 48 * 4},
        {64, 48, 1000, 64 * 48 * 4},
        {64, 48, 20000, 20000},
        {64, 48, History::kPatchBudgetFloor, size_t(24) << 20},
    };
    for (const Case& c : cases) {
        History history(c.floor);
        std::vector<uint32_t> canvas(size_t(c.width) * size_t(c.height), kTint);
        int width = c.width;
        int height = c.height;
        FakePainter painter(canvas, width, height);
        history.Clear(painter.View(), painter);
        EXPECT_EQ(history.PatchBudget(), c.budget) << c.width << "x" << c.height << " " << c.floor;
    }

    Script script(64, 48, true);
    script.history = History();
    script.Run("S100");
    EXPECT_EQ(script.history.PatchedActions(), script.history.UndoDepth());
    int before = script.Paints();
    script.Run("U100 R100");
    EXPECT_EQ(script.Paints(), before);
}

// What bounds the cost of a key: an undo and a redo with their patches draw
// nothing, they exchange pixels.
TEST(History, UndoAndRedoWithTheirPatchesDrawNothing) {
    Script script(320, 240, false);
    script.Run("S100 C1 S10");
    ASSERT_EQ(script.history.PatchedActions(), script.history.UndoDepth());
    int before = script.Paints();
    script.Run("U11 R11 U111 R111");
    EXPECT_EQ(script.Paints(), before);
}

// An undo without its patch draws everything before it again, and takes the
// patches let go on the way again: the next undo is quick.
TEST(History, AnUndoWithoutItsPatchGivesTheOthersTheirsBack) {
    Script script(64, 48, true);
    script.Run("S30");
    ASSERT_LT(script.history.PatchedActions(), script.history.UndoDepth());
    int slowUndos = 0;
    while (script.history.UndoDepth() > 1) {
        int before = script.Paints();
        script.Run("U1");
        if (script.Paints() == before) {
            continue;
        }
        ++slowUndos;
        before = script.Paints();
        script.Run("U1");
        EXPECT_EQ(script.Paints(), before) << "the undo after a slow one drew again";
    }
    EXPECT_GT(slowUndos, 0);
}

// A projector that duplicates the screen shrinks it for a lesson: the ink
// beyond the smaller screen, and its undo and redo, must come back with the
// larger screen exactly.
TEST(History, KeepsTheLargestCanvasTheScreenHasHad) {
    struct Case {
        const char* rule;
        bool noisyBackdrop;
        const char* words;
    } cases[] = {
        {"ink beyond a smaller screen comes back when it grows back", false,
         "S8 Z30x20 Z64x48 U8 R8"},
        {"undo and redo on a smaller screen reach the ink beyond it", false,
         "S8 U2 Z30x20 U3 R5 Z64x48 U8 R8"},
        {"strokes, shapes and erasures on a smaller screen draw only on it", true,
         "S6 Z30x20 S6 G3 X3 T1 E1 U4 R4 Z64x48 U19 R19"},
        {"a clear on a smaller screen clears the whole canvas, undone whole", false,
         "S6 Z30x20 C1 S2 Z64x48 U3 R3 U3"},
        {"a board and an erase-all on a smaller screen fill the whole canvas", false,
         "S4 Z30x20 W1 S2 A1 K1 S1 Z64x48 U6 R6"},
        {"a screen larger one way and smaller the other keeps the larger of each", false,
         "S5 Z80x30 S5 Z50x60 S5 Z64x48 U15 R15"},
        {"a growth beyond the largest size takes the current background", false,
         "S3 W1 S2 Z80x60 S4 X3 U3 Z70x70 R2 U8 R8"},
        {"a growth beyond, with the screen smaller in between", false,
         "S4 Z30x20 S2 K1 S1 Z90x50 S3 U11 R11"},
        {"folds go on after a change", false, "S90 Z50x40 S20 U100 R100"},
        {"the base follows for the undos without patches", true,
         "S40 Z50x40 S10 Z70x45 S10 U60 R60"},
        {"a size change with nothing recorded yet", false, "Z50x40 S3 Z64x48 S3 U6 R6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Script script(64, 48, c.noisyBackdrop);
        script.Run(c.words);
    }
}

TEST(Patch, KeepsRunsOfOneOldValueAsOneRun) {
    constexpr int kWidth = 300;
    constexpr int kHeight = 4;
    std::vector<uint32_t> before(kWidth * kHeight, kTint);
    std::vector<uint32_t> after(kWidth * kHeight, kCleared);
    // A clear of the bare tint: one run a row.
    Patch clear = Patch::Diff(before.data(), after.data(), kWidth, {0, 0, kWidth, kHeight});
    EXPECT_LE(clear.Bytes(), size_t(kHeight) * 16);

    // Three changed pixels each with its own old value are kept as literals.
    before[5] = 7;
    before[6] = 8;
    before[7] = 9;
    Patch mixed = Patch::Diff(before.data(), after.data(), kWidth, {0, 0, 10, 1});
    EXPECT_LE(mixed.Bytes(), 16u + 10u * 4u);

    std::vector<uint32_t> undone = after;
    mixed.ApplyTo(undone.data(), kWidth);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 10, undone.begin()));
    EXPECT_EQ(undone[10], kCleared);
}

// A stowed page comes back in one pass over a canvas that held anything:
// ink at its first and last pixels, runs of one value and of many, and the
// background everywhere else.
TEST(Patch, AppliedOverItsBackgroundGivesThePictureBack) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 5;
    std::vector<uint32_t> picture(kWidth * kHeight, kTint);
    picture.front() = 1;
    picture.back() = 2;
    std::fill(picture.begin() + 40, picture.begin() + 60, 3u);
    for (int i = 80; i < 110; ++i) {
        picture[i] = uint32_t(i);
    }
    Patch ink = Patch::Unlike(picture.data(), kWidth, {0, 0, kWidth, kHeight}, kTint);
    std::vector<uint32_t> canvas(picture.size(), 0xDEADBEEF);
    ink.ApplyOver(canvas.data(), kWidth, kHeight, kTint);
    EXPECT_EQ(canvas, picture);
    Patch::Unlike(canvas.data(), kWidth, {0, 0, kWidth, kHeight}, kCleared)
        .ApplyOver(canvas.data(), kWidth, kHeight, kCleared);
    EXPECT_EQ(canvas, picture) << "a patch of every pixel";
}

}  // namespace

