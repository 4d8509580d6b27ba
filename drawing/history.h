// The rules of undo and redo: which actions the user can take back, and the
// pixel arithmetic that takes them back exactly. The platform's drawing sits
// behind ActionPainter, so everything here runs natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/tools.h"
#include "drawing/background.h"
#include "drawing/dirty_rect.h"
#include "drawing/shapes.h"

// A top-down picture of 32-bit pixels, rows `width` pixels apart, as the
// canvas's DIB section holds it. The screen shows its top-left `shownWidth`
// x `shownHeight` pixels: all of it, or less while the screen is smaller
// than it has been, when the rest keeps the ink that lies beyond.
struct PixelView {
    uint32_t* pixels;
    int width;
    int height;
    int shownWidth;
    int shownHeight;
};

// The pixels an action changed, each with the value it had on the other side
// of the action: before it while the action stands, after it once taken
// back. Runs of one value are kept as a value and a length: a drawing over
// the backdrop's tint, or a clear of it, is mostly such runs.
class Patch {
public:
    // Every pixel inside `area` where `after` differs from `before`, with its
    // value in `before`. Both pictures are `width` pixels a row.
    static Patch Diff(const uint32_t* before, const uint32_t* after, int width,
                      const CanvasRect& area);

    // The same as Diff with an `after` that holds `value` at every pixel of
    // `area`, read from `before` alone.
    static Patch Unlike(const uint32_t* before, int width, const CanvasRect& area, uint32_t value);

    // Every pixel inside `area`, with its value.
    static Patch Capture(const uint32_t* pixels, int width, const CanvasRect& area);

    // The same as Unlike over a `before` that holds `was` at every pixel of
    // `area`.
    static Patch Uniform(const CanvasRect& area, uint32_t was, uint32_t value);

    // Writes the recorded values into a picture `width` pixels a row.
    void ApplyTo(uint32_t* pixels, int width) const;

    // The same over a picture of `background` alone, `width` x `height`,
    // made in the same pass: each pixel is written once, as a copy of a
    // whole picture writes it.
    void ApplyOver(uint32_t* pixels, int width, int height, uint32_t background) const;

    // Writes the recorded values into the picture and gives back a patch of
    // the same pixels holding the values they had there.
    Patch Exchange(uint32_t* pixels, int width) const;

    // What the patch holds in memory.
    size_t Bytes() const;

    // Whether it holds no pixel at all.
    bool Empty() const { return runs_.empty(); }

private:
    // `length` pixels from (x, y) rightwards: the literal values from
    // `value` on, or `value` itself repeated when `fill` is set.
    struct Run {
        int32_t x;
        int32_t y;
        uint32_t length : 31;
        uint32_t fill : 1;
        uint32_t value;
    };

    // The pixels of row y from `left` to `right` where `now` differs from
    // `was`, with their values in `was`; both indexed by x.
    template <typename Row>
    void AddDiffRow(int y, const uint32_t* was, Row now, int left, int right);

    void Add(int x, int y, const uint32_t* values, int count);
    void AddLiterals(int x, int y, const uint32_t* values, int count);
    void AddFill(int x, int y, uint32_t value, int count);
    void Trim();

    std::vector<Run> runs_;
    std::vector<uint32_t> literals_;
};

// One of the history's two pictures of the whole canvas. A fill of all of
// it (an erase of all ink) is only noted, and written out when a pixel is
// next wanted on its own. A picture of a page not shown is kept the same
// way, as one value and the runs of pixels unlike it, and written out again
// when its page is next drawn on.
class Picture {
public:
    void Assign(const uint32_t* pixels, int width, int height);
    void FillAll(uint32_t value) {
        uniform_ = value;
        runs_.reset();
    }
    // Notes the picture as `value` with `runs` written over it, and lets its
    // pixels go.
    void Note(uint32_t value, std::shared_ptr<const Patch> runs);
    // Keeps the pixels unlike `value` as runs and lets the others go. When it
    // cannot, it is left as it was.
    void Compact(uint32_t value);
    // The runs over `value`, where the picture is only noted as `value` and
    // runs (none for a fill of all); null where its pixels are written out
    // or it is noted over another value.
    std::shared_ptr<const Patch> NotedRuns(uint32_t value) const;
    // The one value every pixel holds, where a fill of all was only noted.
    std::optional<uint32_t> Uniform() const { return runs_ ? std::nullopt : uniform_; }
    // The pixels, with a noted fill written out first.
    uint32_t* Pixels();
    // At a size no smaller on either side: kept where it was, `fill` where
    // it grew.
    void Grow(int newWidth, int newHeight, uint32_t fill);
    size_t Bytes() const {
        return pixels_.capacity() * sizeof(uint32_t) + (runs_ ? runs_->Bytes() : 0);
    }

private:
    void LetPixelsGo();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    std::optional<uint32_t> uniform_;
    // Written over the noted value; shared with the page's kept canvas.
    std::shared_ptr<const Patch> runs_;
};

// A stroke, a clear and a shape are drawn by the painter; an erase drag and
// a fill (an erase of all ink) the history draws itself.
// Ink is what several contacts made at once: its segments go through the
// painter, its erasures the history makes itself.
enum class ActionKind : uint8_t { Stroke, Clear, Shape, Erase, Fill, Ink };

// A point of a stroke and the pen that drew the segment ending there; the
// first point of a stroke is its press, and its pen draws nothing.
struct StrokeStep {
    CanvasPoint at;
    StrokePen pen;
};

// One piece of ink of one contact: a segment drawn with `pen`, or the
// eraser's path `pen.width` pixels across.
struct InkItem {
    uint32_t contact;
    bool erase;
    CanvasPoint from;
    CanvasPoint to;
    StrokePen pen;
};

// One thing the user can take back: a stroke or an erase drag, from press
// to release, a shape, a clear of the whole canvas, or a fill of it with a
// background.
struct Action {
    ActionKind kind = ActionKind::Stroke;
    // A stroke's points as the handler read them, each with the pen used. A
    // shape has two: its press, and where its figure ends with the pen. An
    // erase drag's pens give the tip's width only; its press erases too.
    std::vector<StrokeStep> steps;
    ShapeKind shape = ShapeKind::Line;
    // Ink's pieces in the order they were made, which is the order they
    // are made again.
    std::vector<InkItem> ink;
    // The part of the canvas the action can have changed.
    CanvasRect area = {};
    // The part of the canvas, from its top-left corner, that the action may
    // draw on: what the screen showed when it was made; for a clear and a
    // fill, the whole canvas. A replay draws nothing beyond it, also on a
    // canvas that has grown since.
    int clipWidth = 0;
    int clipHeight = 0;
    // The background under the ink before the action and after it: an
    // erase drag brings back `before`, a fill paints `after`.
    Background before;
    Background after;
    // The values its pixels had before it, while it stands, or after it,
    // once taken back; while memory allows.
    std::optional<Patch> patch;
};

// Draws an action onto the canvas exactly as it was first drawn: the same
// calls with the same points and pens, nothing outside its clip.
class ActionPainter {
public:
    virtual void Paint(const Action& action) = 0;

protected:
    ~ActionPainter() = default;
};

// The last actions on the canvas and those taken back. It keeps two pictures
// of the canvas's size: the canvas as of the last finished action (so that a
// finished action's patch is a comparison with it) and the canvas before the
// oldest action it holds (so that an action whose patch was let go can still
// be taken back by drawing the ones before it again). Taking an action back
// or doing it again exchanges its patch with the canvas's pixels; only an
// action without a patch is drawn again.
//
// An action that changes no pixel and no background (a click, a clear of a
// cleared canvas, an erase over bare background) is not kept: it would cost
// a step, drop what could be done again, and leave the next undo with
// nothing to show.
//
// Every call that changes the canvas takes the canvas and a painter for it;
// the canvas must hold what the last call left there, plus the open stroke's
// segments. A canvas of another size than the history's starts it afresh.
// Strokes, shapes and erase drags draw only on the part the screen shows.
class History {
public:
    // Actions that can be taken back; an older one is folded into the picture
    // before the oldest.
    static constexpr size_t kDepth = 100;

    // The least memory the patches may hold, whatever the canvas's size: on
    // a small screen one canvas holds the patches of only half the depth,
    // and an undo beyond them draws everything again from the base.
    static constexpr size_t kPatchBudgetFloor = size_t(24) << 20;

    // The patches may hold the larger of one canvas's bytes and
    // `patchBudgetFloor`.
    // `patchBudgetFloor`. A history started afresh over a drawing keeps its
    // background.
    explicit History(size_t patchBudgetFloor = kPatchBudgetFloor, Background background = {})
        : patchBudgetFloor_(patchBudgetFloor), background_(background) {}

    // Opens a stroke at the press. A stroke left open is closed first.
    void OpenStroke(PixelView canvas, ActionPainter& painter, CanvasPoint at);
    // Records a segment the handler has drawn from the last point to `to`.
    void ExtendStroke(CanvasPoint to, const StrokePen& pen);
    bool StrokeOpen() const { return open_.has_value(); }
    // The stroke, shape, erase drag or ink under way: what a journal of the
    // steps writes down once it closes.
    const Action* OpenAction() const { return open_ ? &*open_ : nullptr; }
    // How many actions have been kept since the history began: a call that
    // adds one to it made a step the user can take back.
    uint64_t KeptActions() const { return kept_; }
    // Closes the open stroke or shape as an action; nothing when none is
    // open. Like any action, one that changed no pixel (a shape pressed
    // without a move, or dragged back to its press) is not kept.
    void CloseStroke(PixelView canvas, ActionPainter& painter);

    // Opens a shape at the press, drawn with `pen` from `at` to wherever
    // DragShape takes its other end. A stroke left open is closed first.
    void OpenShape(PixelView canvas, ActionPainter& painter, ShapeKind kind, CanvasPoint at,
                   const StrokePen& pen);
    // Moves the open shape's other end to `to`: where its last figure lay the
    // canvas gets back what it held at the press, and the new figure is drawn
    // over that. Gives the part of the canvas that changed; empty when no
    // shape is open.
    CanvasRect DragShape(PixelView canvas, ActionPainter& painter, CanvasPoint to);

    // Opens an erase drag at the press, with a tip `tipWidth` pixels across,
    // and erases the tip's disc there. A stroke left open is closed first.
    // CloseStroke closes it; one that erased no pixel is no action. Gives the
    // part of the canvas that changed.
    CanvasRect OpenErase(PixelView canvas, ActionPainter& painter, CanvasPoint at, int tipWidth);
    // Erases along the segment from the last point to `to`; empty when no
    // erase drag is open.
    CanvasRect ExtendErase(PixelView canvas, CanvasPoint to);

    // Opens ink at the first contact's landing: everything the contacts make
    // until CloseStroke is one action. A stroke or ink left open is closed
    // first.
    void OpenInk(PixelView canvas, ActionPainter& painter);
    bool InkOpen() const { return open_ && open_->kind == ActionKind::Ink; }
    // Draws a segment of `contact` through the painter, or erases the
    // tip's path to the background, as part of the open ink; ink is opened
    // first when none is. Gives the part of the canvas that changed.
    CanvasRect InkSegment(PixelView canvas, ActionPainter& painter, uint32_t contact,
                          CanvasPoint from, CanvasPoint to, const StrokePen& pen);
    CanvasRect InkErase(PixelView canvas, ActionPainter& painter, uint32_t contact,
                        CanvasPoint from, CanvasPoint to, int tipWidth);
    // Takes back everything `contact` made in the open ink, as if it had
    // never touched: the canvas gets back what it held at the ink's opening
    // and the other contacts' pieces are made again over it, in their order.
    // Gives the part of the canvas that changed; empty when no ink is open.
    CanvasRect TakeBackContact(PixelView canvas, ActionPainter& painter, uint32_t contact);

    // Clears the whole canvas through the painter to the clear's tint, as an
    // action: the desktop's background after it. A board's page is erased
    // instead (EraseAll), and stays the board's.
    //
    // This and an erase of all ink take the whole canvas, also the part
    // beyond a screen that is smaller now: the user asked for
    // the ink to go, and ink they could not see coming back with a larger
    // screen over a board or a clear would be a surprise. Undoing them brings
    // it back with the rest.
    void Clear(PixelView canvas, ActionPainter& painter);

    // Fills the whole canvas with the current view's background, as an
    // action: on a board its colour, on the desktop the clear's tint, as a
    // clear leaves it.
    void EraseAll(PixelView canvas, ActionPainter& painter);

    // The view shown and the pixel under all ink, as of the last action done
    // or taken back.
    const Background& CurrentBackground() const { return background_; }
    BoardView CurrentView() const { return background_.view; }

    // Takes back the last action, or does again the last one taken back,
    // closing an open stroke first. Gives the part of the canvas that
    // changed, or nothing when there was nothing to take back or do again.
    std::optional<CanvasRect> Undo(PixelView canvas, ActionPainter& painter);
    std::optional<CanvasRect> Redo(PixelView canvas, ActionPainter& painter);

    // Follows the canvas to a larger size, or to the larger of each side of
    // the two: kept where it was, the current background's pixel where it
    // grew, in the pictures of every step back and forward alike. The caller
    // does the same to the canvas, and closes an open stroke first. The
    // canvas never shrinks: a smaller screen shows less of it (PixelView),
    // and the ink beyond, with its steps back and forward, waits there for
    // the screen to grow again.
    void Grow(int width, int height);

    // The page this history belongs to leaves the canvas: an open stroke is
    // closed, the canvas's pixels unlike the background are kept as runs,
    // the two pictures are kept the same way, and the patches beyond the
    // newest few are let go (an undo past them draws the page again from
    // the base). Where memory runs out, it throws and nothing has changed.
    void Stow(PixelView canvas, ActionPainter& painter);
    // The page comes back onto `canvas`, no smaller than when it left (the
    // canvas never shrinks): the canvas gets its pixels back, and the
    // history grows with the canvas where that is larger now. The pictures
    // are written out when the page is next drawn on.
    void Unstow(PixelView canvas);
    bool Stowed() const { return stowed_ != nullptr; }
    // A stowed page as Unstow would bring it back, drawn onto `pixels`
    // (width x height, no smaller than the canvas it left) and nowhere
    // else: the page stays stowed.
    void DrawStowed(uint32_t* pixels, int width, int height) const;
    // A stowed page holds nothing but its background.
    bool StowedBlank() const { return !stowed_ || stowed_->Empty(); }

    // What the patches of a stowed page may hold: the newest strokes' undo
    // stays quick after a turn, and the rest costs nothing while unseen.
    static constexpr size_t kStowedPatchBudget = size_t(16) << 10;

    size_t UndoDepth() const { return done_.size(); }
    size_t RedoDepth() const { return undone_.size(); }
    // Actions that can be taken back, or done again, by their patch alone.
    size_t PatchedActions() const;
    // The patches of all of them: at most PatchBudget().
    size_t PatchBytes() const;
    // The larger of one canvas's bytes and the floor.
    size_t PatchBudget() const;
    // Everything the history holds in memory.
    size_t Bytes() const;

private:
    void Adopt(PixelView canvas);
    bool Fits(PixelView canvas) const;
    void Open(PixelView canvas, ActionPainter& painter, ActionKind kind);
    void Fill(PixelView canvas, ActionPainter& painter, Background after);
    void Replay(const Action& action, PixelView canvas, ActionPainter& painter);
    CanvasRect AddInk(PixelView canvas, ActionPainter& painter, const InkItem& item);
    CanvasRect ReplayInkItem(const Action& action, const InkItem& item, PixelView canvas,
                             ActionPainter& painter);
    void Commit(Action action, PixelView canvas, ActionPainter& painter);
    // The same with the action's patch already taken.
    void Commit(Action action, Patch patch, PixelView canvas, ActionPainter& painter);
    void Push(Action action, PixelView canvas, ActionPainter& painter);
    void FoldOldest(PixelView canvas, ActionPainter& painter);
    void KeepPatchesInBudget() { KeepPatchesWithin(PatchBudget()); }
    void KeepPatchesWithin(size_t budget);
    bool CoversAll(const CanvasRect& area) const;
    void Follow(PixelView canvas, const CanvasRect& area);

    size_t patchBudgetFloor_;
    int width_ = 0;
    int height_ = 0;
    Picture shadow_;
    Picture base_;
    std::deque<Action> done_;
    std::vector<Action> undone_;
    std::optional<Action> open_;
    // While the page is stowed: the canvas's pixels unlike the background,
    // as it left them.
    std::shared_ptr<const Patch> stowed_;
    // The background as of the last action done or taken back; each action
    // keeps its own, so a replay from the base needs no other.
    Background background_;
    uint64_t kept_ = 0;
};
