// The pages and their histories against a plain model that keeps a whole
// copy of the canvas and its background for every state of every page:
// strokes, erase drags, several contacts' ink at once with palms and
// cancellations, clears, erasures of all ink, undos, redos, changes of the
// screen's size, page turns, new pages and board changes between pages, on
// a canvas small enough that the patches' budget of one canvas fills after a
// few strokes, so patches are let go, undos and redos draw again, and past
// the depth old actions fold into the base. The canvas keeps the largest
// size the screen has had; strokes, shapes, ink and erasures draw only on
// the part the screen shows, while clears and erasures of all ink take the
// whole canvas. A page away from the canvas while it grew comes back grown
// by its background, in every state alike.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

#include "drawing/eraser.h"
#include "drawing/history.h"
#include "drawing/pages.h"

namespace {

using Picture = std::vector<uint32_t>;

constexpr uint32_t kCleared = kClearedTintPixel;
// Small, so that a clear's comparison of the whole canvas costs little and
// the patches' budget of one canvas holds only a few strokes; every state
// of the model is a copy of it, so its size sets the pace of a run.
constexpr int kStartWidth = 16;
constexpr int kStartHeight = 12;
constexpr int kLargestWidth = 24;
constexpr int kLargestHeight = 18;

// One channel of a premultiplied source-over blend.
uint32_t Blend(uint32_t source, uint32_t destination, int shift, uint32_t alpha) {
    uint32_t over = (destination >> shift & 0xFF) * (255 - alpha) / 255;
    return std::min<uint32_t>((source >> shift & 0xFF) + over, 255) << shift;
}

// A translucent square brush: a segment covers the squares of the pen's
// width centred on the points of the line between its ends, each pixel of
// them blended once. Strokes build up where their segments overlap, so a
// replay over the wrong pixels, or a replay twice, gives other bytes.
class SquarePainter final : public ActionPainter {
public:
    SquarePainter(Picture& canvas, int& width, int& height, const CanvasPoint& shown)
        : canvas_(canvas), width_(width), height_(height), shown_(shown) {}

    PixelView View() { return {canvas_.data(), width_, height_, shown_.x, shown_.y}; }

    void Paint(const Action& action) override {
        int clipWidth = std::min(action.clipWidth, width_);
        int clipHeight = std::min(action.clipHeight, height_);
        if (action.kind == ActionKind::Clear) {
            for (int y = 0; y < clipHeight; ++y) {
                std::fill_n(canvas_.begin() + y * width_, clipWidth, kCleared);
            }
            return;
        }
        for (size_t i = 1; i < action.steps.size(); ++i) {
            Segment(action.steps[i - 1].at, action.steps[i].at, action.steps[i].pen, clipWidth,
                    clipHeight);
        }
    }

    // A segment as the move handler draws it, with nothing cut but what the
    // screen shows.
    void Segment(CanvasPoint from, CanvasPoint to, const StrokePen& pen) {
        Segment(from, to, pen, shown_.x, shown_.y);
    }

private:
    struct Span {
        int left;
        int right;
    };

    void Segment(CanvasPoint from, CanvasPoint to, const StrokePen& pen, int clipWidth,
                 int clipHeight) {
        // Each row of the segment's box gets the span its squares cover.
        int half = pen.width / 2;
        int top = std::min(from.y, to.y) - half;
        spans_.assign(size_t(std::abs(to.y - from.y) + pen.width), {0, 0});
        int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int i = 0; i <= steps; ++i) {
            int x = (steps ? from.x + (to.x - from.x) * i / steps : from.x) - half;
            int y = (steps ? from.y + (to.y - from.y) * i / steps : from.y) - half;
            for (int row = y - top; row < y - top + pen.width; ++row) {
                Span& span = spans_[size_t(row)];
                bool empty = span.right <= span.left;
                span = {empty ? x : std::min(span.left, x),
                        empty ? x + pen.width : std::max(span.right, x + pen.width)};
            }
        }
        uint32_t alpha = pen.argb >> 24;
        uint32_t source = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            source |= ((pen.argb >> shift & 0xFF) * alpha / 255) << shift;
        }
        for (size_t row = 0; row < spans_.size(); ++row) {
            int y = top + int(row);
            if (y < 0 || y >= clipHeight) {
                continue;
            }
            uint32_t* line = canvas_.data() + size_t(y) * size_t(width_);
            for (int x = std::max(spans_[row].left, 0); x < std::min(spans_[row].right, clipWidth);
                 ++x) {
                line[x] = Blend(source, line[x], 0, alpha) | Blend(source, line[x], 8, alpha) |
                          Blend(source, line[x], 16, alpha) | Blend(source, line[x], 24, alpha);
            }
        }
    }

    std::vector<Span> spans_;
    Picture& canvas_;
    int& width_;
    int& height_;
    const CanvasPoint& shown_;
};

// The picture at a size no smaller on either side, `fill` where it grew.
Picture Grown(const Picture& picture, int width, int height, int newWidth, int newHeight,
              uint32_t fill) {
    Picture grown(size_t(newWidth) * size_t(newHeight), fill);
    for (int y = 0; y < height; ++y) {
        std::copy_n(picture.begin() + y * width, width, grown.begin() + y * newWidth);
    }
    return grown;
}

enum class Step {
    Stroke,
    Scribble,
    Scribbles,
    Clear,
    Erase,
    Ink,
    Board,
    NextPage,
    PreviousPage,
    NewPage,
    EraseAll,
    Undo,
    Redo,
    Resize,
    ResizeBack
};

// The everyday steps in the proportions of a session: undo and redo as
// often as strokes, so both stacks grow and shrink, and turns about as
// often, so that pages are left and come back with steps either way.
constexpr Step kEverydaySteps[] = {
    Step::Stroke,       Step::Stroke,  Step::Stroke,   Step::Scribble, Step::Scribble,
    Step::Scribbles,    Step::Clear,   Step::Erase,    Step::Erase,    Step::Ink,
    Step::Ink,          Step::Board,   Step::NextPage, Step::NextPage, Step::PreviousPage,
    Step::PreviousPage, Step::NewPage, Step::EraseAll, Step::Undo,     Step::Undo,
    Step::Undo,         Step::Redo,    Step::Redo,     Step::Redo};

// Size changes are rare: a growth copies every state of the model, and as
// often as the other steps they took most of a run's time.
Step NextStep(FuzzedDataProvider& input) {
    uint8_t byte = input.ConsumeIntegral<uint8_t>();
    if (byte >= 252) {
        return byte & 1 ? Step::ResizeBack : Step::Resize;
    }
    return kEverydaySteps[byte % std::size(kEverydaySteps)];
}

// The history and the model side by side, driven by the fuzzer's bytes.
class Session {
public:
    Session()
        : pages_(0),
          width_(kStartWidth),
          height_(kStartHeight),
          screen_{kStartWidth, kStartHeight},
          canvas_(size_t(width_) * size_t(height_), kStartTintPixel),
          painter_(canvas_, width_, height_, screen_),
          states_{canvas_},
          backgrounds_{Background{}} {
        for (BoardView board : {BoardView::WhiteBoard, BoardView::BlackBoard}) {
            models_[Index(board)].push_back(BlankPage(board));
        }
        models_[Index(BoardView::Desktop)].emplace_back();
    }

    void Run(FuzzedDataProvider& input) {
        while (input.remaining_bytes() > 0) {
            switch (NextStep(input)) {
                case Step::Stroke:
                    Stroke(input, false);
                    break;
                case Step::Scribble:
                    Stroke(input, true);
                    break;
                case Step::Scribbles:
                    Scribbles(input);
                    break;
                case Step::Clear:
                    EndOpenStroke();
                    history().Clear(painter_.View(), painter_);
                    ExpectFilled(kCleared);
                    NewState(BackgroundOf(BoardView::Desktop));
                    break;
                case Step::Erase:
                    Erase(input);
                    break;
                case Step::Ink:
                    Ink(input);
                    break;
                case Step::Board: {
                    BoardView board =
                        input.ConsumeBool() ? BoardView::WhiteBoard : BoardView::BlackBoard;
                    Turn([&] {
                        pages_.ShowView(painter_.View(), painter_,
                                        ViewAfterBoardKey(pages_.View(), board));
                        return PageTurn::Turned;
                    });
                    break;
                }
                case Step::NextPage:
                    Turn([&] { return pages_.Next(painter_.View(), painter_); });
                    break;
                case Step::PreviousPage:
                    Turn([&] { return pages_.Previous(painter_.View(), painter_); });
                    break;
                case Step::NewPage:
                    Turn([&] { return pages_.Add(painter_.View(), painter_); });
                    break;
                case Step::EraseAll:
                    EndOpenStroke();
                    history().EraseAll(painter_.View(), painter_);
                    ExpectFilled(BackgroundOf(Shown().view).pixel);
                    NewState(BackgroundOf(Shown().view));
                    break;
                case Step::Undo:
                    EndOpenStroke();
                    history().Undo(painter_.View(), painter_);
                    if (done_ > 0) {
                        --done_;
                        ++undone_;
                        --shown_;
                    }
                    break;
                case Step::Redo:
                    EndOpenStroke();
                    history().Redo(painter_.View(), painter_);
                    if (undone_ > 0) {
                        --undone_;
                        ++done_;
                        ++shown_;
                    }
                    break;
                case Step::Resize:
                    Resize(input.ConsumeIntegralInRange(1, kLargestWidth),
                           input.ConsumeIntegralInRange(1, kLargestHeight));
                    break;
                case Step::ResizeBack:
                    // Back to the start's size, so the ink beyond a smaller
                    // screen shows again, and is drawn again by replays on a
                    // canvas that has grown since.
                    Resize(kStartWidth, kStartHeight);
                    break;
            }
            Check();
        }
    }

private:
    // A stroke of up to seven short segments of random pens, wandering from
    // a random press, from a press with no move to a scribble; some stay
    // open for the next step to end. Points may lie off the canvas, as a
    // drag beyond the screen. A scribble takes its points and pens from one
    // byte.
    void Stroke(FuzzedDataProvider& input, bool scribble) {
        EndOpenStroke();
        CanvasPoint at = Point(input);
        Seeded seeded{scribble ? input.ConsumeIntegral<uint8_t>() : 0u};
        auto next = [&](int lowest, int highest) {
            return scribble ? seeded(lowest, highest)
                            : input.ConsumeIntegralInRange(lowest, highest);
        };
        DrawStroke(at, next);
        CloseOrLeaveOpen(input);
    }

    // Some strokes stay open for the next step to end; the rest close here.
    void CloseOrLeaveOpen(FuzzedDataProvider& input) {
        open_ = input.ConsumeBool();
        if (!open_) {
            history().CloseStroke(painter_.View(), painter_);
            NewState();
        }
    }

    // Twelve finished scribbles from two bytes, so that inputs of a hundred
    // bytes pass the depth and fold the oldest actions into the base.
    void Scribbles(FuzzedDataProvider& input) {
        EndOpenStroke();
        Seeded seeded{input.ConsumeIntegral<uint16_t>()};
        for (int i = 0; i < 12; ++i) {
            DrawStroke({seeded(-6, screen_.x + 6), seeded(-6, screen_.y + 6)}, seeded);
            history().CloseStroke(painter_.View(), painter_);
            NewState();
        }
    }

    // A linear congruential walk: its values in [lowest, highest].
    struct Seeded {
        uint32_t seed;
        int operator()(int lowest, int highest) {
            seed = seed * 1664525u + 1013904223u;
            return lowest + int((seed >> 8) % uint32_t(highest - lowest + 1));
        }
    };

    template <typename Next>
    void DrawStroke(CanvasPoint at, Next& next) {
        history().OpenStroke(painter_.View(), painter_, at);
        int segments = next(0, 7);
        for (int i = 0; i < segments; ++i) {
            CanvasPoint to = {at.x + next(-8, 8), at.y + next(-8, 8)};
            uint32_t colour = uint32_t(next(0, 255)) * 0x00010307u & 0x00FFFFFFu;
            StrokePen pen = {uint32_t(next(0, 255)) << 24 | colour, next(1, 7)};
            painter_.Segment(at, to, pen);
            history().ExtendStroke(to, pen);
            at = to;
        }
    }

    // An erase drag of up to five segments, with a tip of up to 12 pixels,
    // on the model's own copy with the pixel rule; some stay open. The
    // history erases the canvas itself, so the model's copy replaces it only
    // where the two agree, or the check below would not see a difference.
    void Erase(FuzzedDataProvider& input) {
        EndOpenStroke();
        CanvasPoint at = Point(input);
        int tip = input.ConsumeIntegralInRange(1, 12);
        Picture expected = canvas_;
        uint32_t background = Shown().pixel;
        EraseSegment(expected.data(), width_, height_, at, at, tip, background, screen_.x,
                     screen_.y);
        history().OpenErase(painter_.View(), painter_, at, tip);
        int segments = input.ConsumeIntegralInRange(0, 5);
        for (int i = 0; i < segments; ++i) {
            CanvasPoint to = {at.x + input.ConsumeIntegralInRange(-12, 12),
                              at.y + input.ConsumeIntegralInRange(-12, 12)};
            EraseSegment(expected.data(), width_, height_, at, to, tip, background, screen_.x,
                         screen_.y);
            history().ExtendErase(painter_.View(), to);
            at = to;
        }
        if (canvas_ != expected) {
            std::abort();
        }
        CloseOrLeaveOpen(input);
    }

    // Up to four contacts at once, up to twelve pieces of theirs in any
    // order: segments of random pens, and erasures. A contact may be
    // cancelled, which takes back its pieces and ends it, or become a palm,
    // which takes them back and erases from then on. The model makes the
    // kept pieces in their order on its own copy of the canvas as it was
    // at the ink's opening; some ink stays open.
    void Ink(FuzzedDataProvider& input) {
        EndOpenStroke();
        struct Finger {
            CanvasPoint at;
            bool erases;
            bool gone;
        };
        std::vector<Finger> fingers(input.ConsumeIntegralInRange<size_t>(1, 4));
        for (Finger& finger : fingers) {
            finger = {Point(input), input.ConsumeIntegralInRange(0, 7) == 0, false};
        }
        Picture expected = canvas_;
        uint32_t background = Shown().pixel;
        std::vector<InkItem> kept;
        history().OpenInk(painter_.View(), painter_);
        int pieces = input.ConsumeIntegralInRange(0, 12);
        for (int i = 0; i < pieces; ++i) {
            uint32_t contact = input.ConsumeIntegralInRange<uint32_t>(0, fingers.size() - 1);
            Finger& finger = fingers[contact];
            uint8_t what = input.ConsumeIntegral<uint8_t>();
            if (finger.gone) {
                continue;
            }
            if (what >= 232) {
                history().TakeBackContact(painter_.View(), painter_, contact);
                kept.erase(std::remove_if(kept.begin(), kept.end(),
                                          [&](const InkItem& k) { return k.contact == contact; }),
                           kept.end());
                // A cancel ends the contact; a palm goes on erasing.
                finger.gone = what & 1;
                finger.erases = true;
                continue;
            }
            CanvasPoint to = {finger.at.x + input.ConsumeIntegralInRange(-8, 8),
                              finger.at.y + input.ConsumeIntegralInRange(-8, 8)};
            if (finger.erases) {
                int disc = input.ConsumeIntegralInRange(1, 12);
                history().InkErase(painter_.View(), painter_, contact, finger.at, to, disc);
                kept.push_back({contact, true, finger.at, to, {0, disc}});
            } else {
                uint32_t colour = uint32_t(what) * 0x00010307u & 0x00FFFFFFu;
                StrokePen pen = {uint32_t(input.ConsumeIntegral<uint8_t>()) << 24 | colour,
                                 input.ConsumeIntegralInRange(1, 7)};
                history().InkSegment(painter_.View(), painter_, contact, finger.at, to, pen);
                kept.push_back({contact, false, finger.at, to, pen});
            }
            finger.at = to;
        }
        std::swap(expected, canvas_);
        for (const InkItem& item : kept) {
            if (item.erase) {
                EraseSegment(canvas_.data(), width_, height_, item.from, item.to, item.pen.width,
                             background, screen_.x, screen_.y);
            } else {
                painter_.Segment(item.from, item.to, item.pen);
            }
        }
        std::swap(expected, canvas_);
        if (canvas_ != expected) {
            std::abort();
        }
        CloseOrLeaveOpen(input);
    }

    History& history() { return pages_.ShownPage(); }

    // One page's every state, as the members below hold the shown page's.
    struct PageModel {
        std::deque<Picture> states;
        std::deque<Background> backgrounds;
        size_t shown = 0;
        size_t done = 0;
        size_t undone = 0;
        int width = 0;
        int height = 0;
    };

    static size_t Index(BoardView view) { return static_cast<size_t>(view); }

    PageModel BlankPage(BoardView view) const {
        Background background = pages_.Of(view).NewPageBackground();
        PageModel page;
        page.states.push_back(Picture(size_t(width_) * size_t(height_), background.pixel));
        page.backgrounds.push_back(background);
        page.width = width_;
        page.height = height_;
        return page;
    }

    // The turn ends a stroke left open on the page it leaves, which is
    // stowed with its states; the page that comes has grown with the
    // canvas, by its own background, and the canvas shows it.
    template <typename Turning>
    void Turn(Turning turning) {
        EndOpenStroke();
        BoardView view = pages_.View();
        size_t index = pages_.Shown().ShownIndex();
        models_[Index(view)][index] = {
            std::move(states_), std::move(backgrounds_), shown_, done_, undone_, width_, height_};
        PageTurn turn = turning();
        view = pages_.View();
        if (turn == PageTurn::Added) {
            models_[Index(view)].push_back(BlankPage(view));
        }
        PageModel& page = models_[Index(view)][pages_.Shown().ShownIndex()];
        states_ = std::move(page.states);
        backgrounds_ = std::move(page.backgrounds);
        shown_ = page.shown;
        done_ = page.done;
        undone_ = page.undone;
        if (page.width != width_ || page.height != height_) {
            uint32_t fill = Shown().pixel;
            for (Picture& state : states_) {
                state = Grown(state, page.width, page.height, width_, height_, fill);
            }
        }
        if (models_[Index(view)].size() != pages_.Shown().Count()) {
            std::abort();
        }
    }

    void ExpectFilled(uint32_t pixel) const {
        if (std::any_of(canvas_.begin(), canvas_.end(),
                        [pixel](uint32_t p) { return p != pixel; })) {
            std::abort();
        }
    }

    const Background& Shown() const { return backgrounds_[shown_]; }

    // On the screen or a little beyond its edges, as a drag beyond the
    // screen is read; where the screen is smaller than the canvas, that is
    // over the ink kept beyond it, which must stay as it is.
    CanvasPoint Point(FuzzedDataProvider& input) {
        return {input.ConsumeIntegralInRange(-6, screen_.x + 6),
                input.ConsumeIntegralInRange(-6, screen_.y + 6)};
    }

    // The history ends a stroke left open itself at the next step; the model
    // makes it a state there.
    void EndOpenStroke() {
        if (open_) {
            open_ = false;
            NewState();
        }
    }

    // The caller of a size change ends an open stroke while the screen
    // still has its old size. The canvas takes the larger of each side and
    // never shrinks; what it grows by holds the background current at the
    // change, in every state alike.
    void Resize(int width, int height) {
        if (open_) {
            history().CloseStroke(painter_.View(), painter_);
            EndOpenStroke();
        }
        int keptWidth = std::max(width, width_);
        int keptHeight = std::max(height, height_);
        if (keptWidth != width_ || keptHeight != height_) {
            uint32_t fill = Shown().pixel;
            history().Grow(keptWidth, keptHeight);
            for (Picture& state : states_) {
                state = Grown(state, width_, height_, keptWidth, keptHeight, fill);
            }
            canvas_ = Grown(canvas_, width_, height_, keptWidth, keptHeight, fill);
            width_ = keptWidth;
            height_ = keptHeight;
        }
        screen_ = {width, height};
    }

    // An action that changed no pixel and no background is none: the state
    // stays, and so does what could be done again. States beyond the depth
    // can never be shown again and are let go.
    void NewState(std::optional<Background> background = std::nullopt) {
        Background after = background.value_or(Shown());
        if (canvas_ == states_[shown_] && after == Shown()) {
            return;
        }
        states_.resize(shown_ + 1);
        backgrounds_.resize(shown_ + 1);
        states_.push_back(canvas_);
        backgrounds_.push_back(after);
        ++shown_;
        done_ = std::min(done_ + 1, History::kDepth);
        undone_ = 0;
        while (shown_ > done_) {
            states_.pop_front();
            backgrounds_.pop_front();
            --shown_;
        }
    }

    void Check() {
        if (open_) {
            return;
        }
        if (canvas_ != states_[shown_] || history().CurrentBackground() != Shown() ||
            history().UndoDepth() != done_ || history().RedoDepth() != undone_ ||
            history().PatchBytes() > history().PatchBudget()) {
            std::abort();
        }
    }

    // No floor under the budget of one canvas.
    ViewPages pages_;
    // Every page's states, each view's in order; the shown page's are the
    // members below, and its entry here is left empty until it is turned
    // away from.
    std::array<std::vector<PageModel>, 3> models_;
    int width_;
    int height_;
    // The part of the canvas the screen shows.
    CanvasPoint screen_;
    Picture canvas_;
    SquarePainter painter_;
    std::deque<Picture> states_;
    std::deque<Background> backgrounds_;
    size_t shown_ = 0;
    size_t done_ = 0;
    size_t undone_ = 0;
    bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    Session session;
    session.Run(input);
    return 0;
}
