#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/pages.h"

namespace {

// A translucent square brush over the whole canvas: a pixel's new value
// depends on its old one, so a page brought back over the wrong pixels, or
// an undo on the wrong page, gives other bytes.
class SquarePainter final : public ActionPainter {
public:
    SquarePainter(std::vector<uint32_t>& canvas, int& width, int& height)
        : canvas_(canvas), width_(width), height_(height) {}

    PixelView View() { return {canvas_.data(), width_, height_, width_, height_}; }

    void Step(const StrokeStep& step) {
        int half = step.pen.width / 2;
        for (int y = step.at.y - half; y <= step.at.y + half; ++y) {
            for (int x = step.at.x - half; x <= step.at.x + half; ++x) {
                if (x >= 0 && y >= 0 && x < width_ && y < height_) {
                    uint32_t& pixel = canvas_[size_t(y) * size_t(width_) + size_t(x)];
                    pixel = pixel * 33 + step.pen.argb;
                }
            }
        }
    }

    void Paint(const Action& action) override {
        if (action.kind == ActionKind::Clear) {
            std::fill(canvas_.begin(), canvas_.end(), kClearedTintPixel);
            return;
        }
        for (size_t i = 1; i < action.steps.size(); ++i) {
            Step(action.steps[i]);
        }
    }

private:
    std::vector<uint32_t>& canvas_;
    int& width_;
    int& height_;
};

using Picture = std::vector<uint32_t>;

// Every page's states as the user went through them, and which one shows.
struct PageModel {
    std::vector<Picture> states;
    size_t at = 0;
    int width = 0;
    int height = 0;
};

// The pages beside a plain model of them: each view's pages, each page's
// every state, grown with the canvas when the page comes back to it.
class PagesScript {
public:
    PagesScript(int width, int height)
        : pages(0),
          width_(width),
          height_(height),
          canvas_(size_t(width) * size_t(height), kStartTintPixel),
          painter_(canvas_, width_, height_) {
        for (BoardView view : {BoardView::Desktop, BoardView::WhiteBoard, BoardView::BlackBoard}) {
            uint32_t pixel = pages.Of(view).NewPageBackground().pixel;
            models_[Index(view)].push_back({{Picture(canvas_.size(), pixel)}, 0, width, height});
            shownPage_[Index(view)] = 0;
        }
    }

    // Runs words such as "S3" (three strokes), "U2" (two undos), "R1" (a
    // redo), "A1" (an erase of all ink), "C1" (a clear), "N2" (two turns
    // forward), "P1" (a turn back), "M1" (a new page after the last), "W1" and "K1" (the white and
    // the black board's key) and "Z80x60" (a larger canvas), checking after each.
    void Run(const std::string& words) {
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            if (word[0] == 'Z') {
                int width = 0;
                int height = 0;
                ASSERT_EQ(std::sscanf(word.c_str(), "Z%dx%d", &width, &height), 2) << word;
                Grow(width, height);
                if (!Check(word)) {
                    return;
                }
                continue;
            }
            int count = std::stoi(word.substr(1));
            for (int i = 0; i < count; ++i) {
                Step(word[0]);
                if (!Check(word + " #" + std::to_string(i + 1))) {
                    return;
                }
            }
        }
    }

    std::vector<uint32_t>& Canvas() { return canvas_; }
    SquarePainter& Painter() { return painter_; }
    PageTurn last = PageTurn::Turned;
    ViewPages pages;

private:
    static size_t Index(BoardView view) { return static_cast<size_t>(view); }

    PageModel& Shown() { return models_[Index(pages.View())][shownPage_[Index(pages.View())]]; }

    void Step(char op) {
        History& page = pages.ShownPage();
        switch (op) {
            case 'S': {
                CanvasPoint at = {int(Next() % uint32_t(width_)), int(Next() % uint32_t(height_))};
                page.OpenStroke(painter_.View(), painter_, at);
                for (int i = 0; i < 4; ++i) {
                    at = {at.x + int(Next() % 9) - 4, at.y + int(Next() % 9) - 4};
                    StrokePen pen = {0x80000000u | (Next() & 0xFFFFFF), 3};
                    painter_.Step({at, pen});
                    page.ExtendStroke(at, pen);
                }
                page.CloseStroke(painter_.View(), painter_);
                NewState();
                break;
            }
            case 'A':
                page.EraseAll(painter_.View(), painter_);
                NewState();
                break;
            case 'C':
                page.Clear(painter_.View(), painter_);
                NewState();
                break;
            case 'U':
                page.Undo(painter_.View(), painter_);
                Shown().at -= Shown().at > 0 ? 1 : 0;
                break;
            case 'R':
                page.Redo(painter_.View(), painter_);
                Shown().at += Shown().at + 1 < Shown().states.size() ? 1 : 0;
                break;
            case 'N':
            case 'M':
            case 'P': {
                last = op == 'N'   ? pages.Next(painter_.View(), painter_)
                       : op == 'M' ? pages.Add(painter_.View(), painter_)
                                   : pages.Previous(painter_.View(), painter_);
                std::vector<PageModel>& set = models_[Index(pages.View())];
                if (last == PageTurn::Added) {
                    set.push_back(
                        {{Picture(canvas_.size(), pages.Shown().NewPageBackground().pixel)},
                         0,
                         width_,
                         height_});
                }
                shownPage_[Index(pages.View())] = pages.Shown().ShownIndex();
                Follow();
                break;
            }
            case 'W':
            case 'K': {
                BoardView board = op == 'W' ? BoardView::WhiteBoard : BoardView::BlackBoard;
                pages.ShowView(painter_.View(), painter_, ViewAfterBoardKey(pages.View(), board));
                Follow();
                break;
            }
        }
    }

    // A page that comes back to a larger canvas has grown with it, by its
    // background, in every state alike.
    void Follow() {
        PageModel& model = Shown();
        if (model.width == width_ && model.height == height_) {
            return;
        }
        uint32_t fill = pages.ShownPage().CurrentBackground().pixel;
        for (Picture& state : model.states) {
            state = Grown(state, model.width, model.height, fill);
        }
        model.width = width_;
        model.height = height_;
    }

    Picture Grown(const Picture& picture, int width, int height, uint32_t fill) const {
        Picture grown(size_t(width_) * size_t(height_), fill);
        for (int y = 0; y < height; ++y) {
            std::copy_n(picture.begin() + y * width, width, grown.begin() + y * width_);
        }
        return grown;
    }

    // The shown page's history grows with the canvas; the others when they
    // come back.
    void Grow(int width, int height) {
        uint32_t fill = pages.ShownPage().CurrentBackground().pixel;
        pages.ShownPage().Grow(width, height);
        int oldWidth = width_;
        int oldHeight = height_;
        width_ = width;
        height_ = height;
        canvas_ = Grown(canvas_, oldWidth, oldHeight, fill);
        PageModel& model = Shown();
        for (Picture& state : model.states) {
            state = Grown(state, oldWidth, oldHeight, fill);
        }
        model.width = width;
        model.height = height;
    }

    // An action that changed nothing is none.
    void NewState() {
        PageModel& model = Shown();
        if (canvas_ == model.states[model.at]) {
            return;
        }
        model.states.resize(model.at + 1);
        model.states.push_back(canvas_);
        ++model.at;
        if (model.at > History::kDepth) {
            model.states.erase(model.states.begin());
            --model.at;
        }
    }

    // Whether the canvas and the steps are the model's.
    bool Check(const std::string& after) {
        const PageModel& model = Shown();
        const History& page = pages.ShownPage();
        bool same = canvas_ == model.states[model.at] && page.UndoDepth() == model.at &&
                    page.RedoDepth() == model.states.size() - 1 - model.at && !page.Stowed() &&
                    pages.Shown().Count() == models_[Index(pages.View())].size();
        EXPECT_TRUE(same) << "after " << after << ": steps back " << page.UndoDepth() << " of "
                          << model.at << ", forward " << page.RedoDepth() << " of "
                          << model.states.size() - 1 - model.at;
        return same;
    }

    uint32_t Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    int width_;
    int height_;
    Picture canvas_;
    SquarePainter painter_;
    std::array<std::vector<PageModel>, 3> models_;
    std::array<size_t, 3> shownPage_ = {};
    uint32_t seed_ = 777;
};

TEST(Pages, EachPageKeepsItsInkAndItsUndoAndATurnIsNoStep) {
    struct Case {
        const char* rule;
        const char* words;
        BoardView view;
        size_t shown;
        size_t count;
    } cases[] = {
        {"next from the last page makes a blank one, previous comes back to the ink",
         "S3 N1 S2 P1 N1 P1", BoardView::Desktop, 0, 2},
        {"a new page goes after the last, whichever page shows", "S1 N2 P2 M1 S1 P1 U1",
         BoardView::Desktop, 2, 4},
        {"previous stops at the first page", "S2 P3 S1 U1", BoardView::Desktop, 0, 1},
        {"next walks the pages before it makes a new one", "S1 N3 P3 N2", BoardView::Desktop, 2, 4},
        {"undo and redo act on the page shown only", "S3 N1 S2 U2 P1 U1 R1 N1 R2 U1",
         BoardView::Desktop, 1, 2},
        {"a turn keeps what could be done again", "S4 U2 N1 S1 P1 R2 U4", BoardView::Desktop, 0, 2},
        {"a board change keeps each view's pages", "S2 W1 S3 N1 S1 K1 S1 W1 W1 P1 U1",
         BoardView::Desktop, 0, 1},
        {"W and back returns to the desktop's page where it was left", "S1 N1 S2 W1 S1 N2 W1 U1",
         BoardView::Desktop, 1, 2},
        {"erase-all and clear are steps of the page shown", "S3 A1 N1 S2 C1 U1 P1 U1 N1 R1",
         BoardView::Desktop, 1, 2},
        {"pages of a board erase to its colour", "K1 S3 N1 S2 A1 P1 A1 U1 N1 U1",
         BoardView::BlackBoard, 1, 2},
        {"pages past the depth fold and still turn exactly", "S110 N1 S3 P1 U100 R50 N1 U3",
         BoardView::Desktop, 1, 2},
        {"a page comes back to a canvas grown since, with its steps",
         "S3 N1 S2 Z80x60 S2 P1 U3 R3 N1 U4 W1 S1", BoardView::WhiteBoard, 0, 1},
        {"a page that was never drawn on grows by its background", "W1 N1 P1 Z70x50 N1 S1 P1",
         BoardView::WhiteBoard, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PagesScript script(64, 48);
        script.Run(c.words);
        EXPECT_EQ(script.pages.View(), c.view);
        EXPECT_EQ(script.pages.Shown().ShownIndex(), c.shown);
        EXPECT_EQ(script.pages.Shown().Count(), c.count);
    }
}

// A lesson with nothing to keep: board changes and an erase of nothing
// leave it so; a step, one taken back, or a page more does not.
TEST(Pages, UntouchedUntilAStepOrAPage) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},    {"W1 K1 W1", true},  {"S1", false},   {"S1 U1", false},
        {"N1", false}, {"K1 N1 P1", false}, {"W1 A1", true},
    };
    for (const auto& [words, untouched] : cases) {
        SCOPED_TRACE(words);
        PagesScript script(64, 48);
        script.Run(words);
        EXPECT_EQ(script.pages.Untouched(), untouched);
    }
}

// Refused, the pages stay whole: the shown page on the canvas with its
// steps, and no page more.
TEST(Pages, ANewPageOverTheBoundsIsRefusedAndEveryPageStaysWhole) {
    struct Case {
        const char* rule;
        size_t keptOutside;
        int pages;
        PageTurn expected;
    } cases[] = {
        {"the pages kept aside would pass the budget", PageSet::kKeptBudget, 1,
         PageTurn::OverBudget},
        {"the set is full", 0, int(PageSet::kMaxPages), PageTurn::TooMany},
        {"within both", PageSet::kKeptBudget / 2, 1, PageTurn::Added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        PagesScript script(16, 12);
        script.Run("S1 N" + std::to_string(c.pages - 1) + " S2");
        std::vector<uint32_t> before = script.Canvas();
        ViewPages& pages = script.pages;
        size_t steps = pages.ShownPage().UndoDepth();
        ASSERT_GT(steps, 0u);
        PixelView view = script.Painter().View();
        EXPECT_EQ(pages.Next(view, script.Painter(), c.keptOutside), c.expected);
        size_t count = size_t(c.pages) + (c.expected == PageTurn::Added ? 1 : 0);
        EXPECT_EQ(pages.Shown().Count(), count);
        if (c.expected == PageTurn::Added) {
            continue;
        }
        EXPECT_EQ(script.Canvas(), before);
        EXPECT_FALSE(pages.ShownPage().Stowed());
        EXPECT_EQ(pages.ShownPage().UndoDepth(), steps);
        ASSERT_TRUE(pages.ShownPage().Undo(view, script.Painter()));
        EXPECT_NE(script.Canvas(), before);
    }
}

// 200 pages of 50 strokes at 1920x1080 within the budget, with room to
// spare: ten of them, drawn with the brush's width, hold a twentieth of it
// at most; and a stowed page holds no whole-screen picture.
TEST(Pages, APageNotShownIsKeptInAFewBytesARowOfInk) {
    PagesScript script(1920, 1080);
    SquarePainter& painter = script.Painter();
    ViewPages& pages = script.pages;
    uint32_t seed = 99;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int page = 0; page < 10; ++page) {
        for (int stroke = 0; stroke < 50; ++stroke) {
            History& history = pages.ShownPage();
            CanvasPoint at = {100 + next(1700), 100 + next(880)};
            history.OpenStroke(painter.View(), painter, at);
            // A word's stroke: about 300 pixels of path, a point every 6.
            for (int i = 0; i < 50; ++i) {
                at = {at.x + next(13) - 6, at.y + next(13) - 6};
                StrokePen pen = {0x78FF0000u, 15};
                painter.Step({at, pen});
                history.ExtendStroke(at, pen);
            }
            history.CloseStroke(painter.View(), painter);
        }
        ASSERT_EQ(pages.Next(painter.View(), painter), PageTurn::Added);
    }
    EXPECT_LE(pages.KeptBytes(), PageSet::kKeptBudget / 20);
    EXPECT_LT(pages.KeptBytes() / 10, size_t(1920) * 1080 * 4 / 8);
}

// A caller that keeps one desktop set per window beneath swaps them in and
// out whole: each keeps its pages, its ink and its steps, and the boards
// are untouched.
TEST(Pages, DesktopSetsExchangedKeepTheirPagesWhole) {
    PagesScript script(40, 30);
    script.Run("S2 N1 S1");
    ViewPages& pages = script.pages;
    SquarePainter& painter = script.Painter();
    std::vector<uint32_t> first = script.Canvas();
    PageSet aside;
    pages.ExchangeDesktop(painter.View(), painter, aside);
    EXPECT_EQ(script.Canvas(), std::vector<uint32_t>(first.size(), kStartTintPixel));
    EXPECT_EQ(pages.Shown().Count(), 1u);
    EXPECT_EQ(aside.Count(), 2u);
    EXPECT_TRUE(aside.Shown().Stowed());
    pages.ShownPage().OpenStroke(painter.View(), painter, {5, 5});
    StrokePen pen = {0x80FF0000u, 3};
    painter.Step({{9, 9}, pen});
    pages.ShownPage().ExtendStroke({9, 9}, pen);
    pages.ShowView(painter.View(), painter, BoardView::WhiteBoard);
    // Aside while a board shows, the exchange touches no canvas.
    pages.ExchangeDesktop(painter.View(), painter, aside);
    EXPECT_EQ(script.Canvas(), std::vector<uint32_t>(first.size(), kWhiteBoardPixel));
    pages.ShowView(painter.View(), painter, BoardView::Desktop);
    EXPECT_EQ(script.Canvas(), first);
    EXPECT_EQ(pages.Shown().ShownIndex(), 1u);
    EXPECT_EQ(pages.ShownPage().UndoDepth(), 1u);
    EXPECT_EQ(aside.Shown().UndoDepth(), 1u) << "the stroke left open went with its set";
    EXPECT_TRUE(pages.ShownPage().Undo(painter.View(), painter));
}

}  // namespace
