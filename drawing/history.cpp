#include "drawing/history.h"

#include <algorithm>

#include "drawing/eraser.h"
#include <utility>

namespace {

// A run of one value shorter than this costs less as literals than as a run
// of its own and a split of the literals around it.
constexpr int kShortestFill = 8;

void CopyRect(const uint32_t* from, uint32_t* to, int width, const CanvasRect& rect) {
    if (rect.Empty()) {
        return;
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        size_t row = size_t(y) * size_t(width);
        std::copy(from + row + rect.left, from + row + rect.right, to + row + rect.left);
    }
}

void FillRect(uint32_t* pixels, int width, const CanvasRect& rect, uint32_t value) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        size_t row = size_t(y) * size_t(width);
        std::fill(pixels + row + rect.left, pixels + row + rect.right, value);
    }
}

CanvasRect Whole(int width, int height) {
    return {0, 0, width, height};
}

CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
    CanvasRect both = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    return both.Empty() ? CanvasRect{} : both;
}

size_t ActionBytes(const Action& action) {
    return sizeof action + action.steps.capacity() * sizeof(StrokeStep) +
           action.ink.capacity() * sizeof(InkItem) + (action.patch ? action.patch->Bytes() : 0);
}

}  // namespace

template <typename Row>
void Patch::AddDiffRow(int y, const uint32_t* was, Row now, int left, int right) {
    int x = left;
    while (x < right) {
        if (was[x] == now[x]) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < right && was[end] != now[end]) {
            ++end;
        }
        Add(x, y, was + x, end - x);
        x = end;
    }
}

Patch Patch::Diff(const uint32_t* before, const uint32_t* after, int width,
                  const CanvasRect& area) {
    Patch patch;
    for (int y = area.top; y < area.bottom; ++y) {
        size_t row = size_t(y) * size_t(width);
        patch.AddDiffRow(y, before + row, after + row, area.left, area.right);
    }
    patch.Trim();
    return patch;
}

namespace {

// A row that reads `value` wherever it is indexed.
struct UniformRow {
    uint32_t value;
    uint32_t operator[](int) const { return value; }
};

// Whether the values are all one, by a loop with no branch to stop it,
// which the compiler makes several pixels a step.
bool AllOne(const uint32_t* values, int count) {
    uint32_t others = 0;
    for (int i = 0; i < count; ++i) {
        others |= values[i] ^ values[0];
    }
    return others == 0;
}

}  // namespace

// What a fill replaces is mostly rows of one value, a board's or the tint's:
// such a row is told at the speed of reading it.
Patch Patch::Unlike(const uint32_t* before, int width, const CanvasRect& area, uint32_t value) {
    Patch patch;
    int count = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* was = before + size_t(y) * size_t(width);
        if (!AllOne(was + area.left, count)) {
            patch.AddDiffRow(y, was, UniformRow{value}, area.left, area.right);
        } else if (was[area.left] != value && count >= kShortestFill) {
            patch.AddFill(area.left, y, was[area.left], count);
        } else if (was[area.left] != value) {
            patch.AddLiterals(area.left, y, was + area.left, count);
        }
    }
    patch.Trim();
    return patch;
}

Patch Patch::Capture(const uint32_t* pixels, int width, const CanvasRect& area) {
    Patch patch;
    for (int y = area.top; y < area.bottom; ++y) {
        patch.Add(area.left, y, pixels + size_t(y) * size_t(width) + size_t(area.left),
                  area.right - area.left);
    }
    patch.Trim();
    return patch;
}

// Long runs of one value become fills, the rest literals.
void Patch::Add(int x, int y, const uint32_t* values, int count) {
    int literal = 0;
    for (int from = 0; from < count;) {
        int to = from + 1;
        while (to < count && values[to] == values[from]) {
            ++to;
        }
        if (to - from >= kShortestFill) {
            AddLiterals(x + literal, y, values + literal, from - literal);
            AddFill(x + from, y, values[from], to - from);
            literal = to;
        }
        from = to;
    }
    AddLiterals(x + literal, y, values + literal, count - literal);
}

void Patch::AddLiterals(int x, int y, const uint32_t* values, int count) {
    if (count <= 0) {
        return;
    }
    runs_.push_back({x, y, uint32_t(count), 0, uint32_t(literals_.size())});
    literals_.insert(literals_.end(), values, values + count);
}

void Patch::AddFill(int x, int y, uint32_t value, int count) {
    runs_.push_back({x, y, uint32_t(count), 1, value});
}

void Patch::Trim() {
    runs_.shrink_to_fit();
    literals_.shrink_to_fit();
}

void Patch::ApplyTo(uint32_t* pixels, int width) const {
    for (const Run& run : runs_) {
        uint32_t* to = pixels + size_t(run.y) * size_t(width) + size_t(run.x);
        if (run.fill) {
            std::fill_n(to, run.length, run.value);
        } else {
            std::copy_n(literals_.data() + run.value, run.length, to);
        }
    }
}

void Patch::ApplyOver(uint32_t* pixels, int width, int height, uint32_t background) const {
    // Runs come row by row, left to right, as a pass over a picture makes
    // them; one out of that order still wins over what came before it, as
    // ApplyTo's would.
    size_t written = 0;
    for (const Run& run : runs_) {
        size_t at = size_t(run.y) * size_t(width) + size_t(run.x);
        if (at > written) {
            std::fill(pixels + written, pixels + at, background);
        }
        if (run.fill) {
            std::fill_n(pixels + at, run.length, run.value);
        } else {
            std::copy_n(literals_.data() + run.value, run.length, pixels + at);
        }
        written = std::max(written, at + run.length);
    }
    std::fill(pixels + written, pixels + size_t(width) * size_t(height), background);
}

Patch Patch::Exchange(uint32_t* pixels, int width) const {
    // The values on the other side usually run as these do.
    Patch other;
    other.runs_.reserve(runs_.size());
    other.literals_.reserve(literals_.size());
    for (const Run& run : runs_) {
        other.Add(run.x, run.y, pixels + size_t(run.y) * size_t(width) + size_t(run.x),
                  int(run.length));
    }
    other.Trim();
    ApplyTo(pixels, width);
    return other;
}

Patch Patch::Uniform(const CanvasRect& area, uint32_t was, uint32_t value) {
    Patch patch;
    if (was == value || area.Empty()) {
        return patch;
    }
    int count = area.right - area.left;
    std::vector<uint32_t> literals(count < kShortestFill ? size_t(count) : 0, was);
    for (int y = area.top; y < area.bottom; ++y) {
        if (count >= kShortestFill) {
            patch.AddFill(area.left, y, was, count);
        } else {
            patch.AddLiterals(area.left, y, literals.data(), count);
        }
    }
    patch.Trim();
    return patch;
}

void Picture::Assign(const uint32_t* pixels, int width, int height) {
    pixels_.assign(pixels, pixels + size_t(width) * size_t(height));
    width_ = width;
    height_ = height;
    uniform_.reset();
    runs_.reset();
}

void Picture::LetPixelsGo() {
    std::vector<uint32_t>().swap(pixels_);
}

void Picture::Note(uint32_t value, std::shared_ptr<const Patch> runs) {
    uniform_ = value;
    runs_ = std::move(runs);
    LetPixelsGo();
}

void Picture::Compact(uint32_t value) {
    if (!uniform_) {
        runs_ = std::make_shared<const Patch>(
            Patch::Unlike(pixels_.data(), width_, Whole(width_, height_), value));
        uniform_ = value;
    }
    LetPixelsGo();
}

std::shared_ptr<const Patch> Picture::NotedRuns(uint32_t value) const {
    if (uniform_ != value) {
        return nullptr;
    }
    return runs_ ? runs_ : std::make_shared<const Patch>();
}

// Pixels let go are allocated again before anything changes, so a picture
// that cannot be written out stays as it was.
uint32_t* Picture::Pixels() {
    if (uniform_) {
        pixels_.resize(size_t(width_) * size_t(height_));
        std::fill(pixels_.begin(), pixels_.end(), *uniform_);
        if (runs_) {
            runs_->ApplyTo(pixels_.data(), width_);
        }
        uniform_.reset();
        runs_.reset();
    }
    return pixels_.data();
}

// Runs name their pixels by place, so a noted picture keeps them as they
// are where it grows by its own value.
void Picture::Grow(int newWidth, int newHeight, uint32_t fill) {
    if (uniform_ == fill) {
        LetPixelsGo();
        width_ = newWidth;
        height_ = newHeight;
        return;
    }
    const uint32_t* old = Pixels();
    std::vector<uint32_t> grown(size_t(newWidth) * size_t(newHeight), fill);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = old + size_t(y) * size_t(width_);
        std::copy(row, row + width_, grown.data() + size_t(y) * size_t(newWidth));
    }
    pixels_ = std::move(grown);
    width_ = newWidth;
    height_ = newHeight;
}

size_t Patch::Bytes() const {
    return runs_.capacity() * sizeof(Run) + literals_.capacity() * sizeof(uint32_t);
}

bool History::Fits(PixelView canvas) const {
    return canvas.pixels && width_ > 0 && canvas.width == width_ && canvas.height == height_;
}

void History::Adopt(PixelView canvas) {
    width_ = canvas.width;
    height_ = canvas.height;
    shadow_.Assign(canvas.pixels, width_, height_);
    base_ = shadow_;
    done_.clear();
    undone_.clear();
    open_.reset();
}

// Every action starts here, with the background as it stands.
void History::Open(PixelView canvas, ActionPainter& painter, ActionKind kind) {
    CloseStroke(canvas, painter);
    if (!Fits(canvas)) {
        Adopt(canvas);
    }
    open_.emplace();
    open_->kind = kind;
    open_->clipWidth = std::clamp(canvas.shownWidth, 0, width_);
    open_->clipHeight = std::clamp(canvas.shownHeight, 0, height_);
    open_->before = background_;
    open_->after = background_;
}

void History::OpenStroke(PixelView canvas, ActionPainter& painter, CanvasPoint at) {
    Open(canvas, painter, ActionKind::Stroke);
    open_->steps.push_back({at, {}});
}

CanvasRect History::OpenErase(PixelView canvas, ActionPainter& painter, CanvasPoint at,
                              int tipWidth) {
    Open(canvas, painter, ActionKind::Erase);
    open_->steps.push_back({at, {0, tipWidth}});
    open_->area = EraseSegment(canvas.pixels, width_, height_, at, at, tipWidth, background_.pixel,
                               open_->clipWidth, open_->clipHeight);
    return open_->area;
}

CanvasRect History::ExtendErase(PixelView canvas, CanvasPoint to) {
    if (!open_ || open_->kind != ActionKind::Erase || !Fits(canvas)) {
        return {};
    }
    StrokeStep last = open_->steps.back();
    open_->steps.push_back({to, last.pen});
    CanvasRect changed = EraseSegment(canvas.pixels, width_, height_, last.at, to, last.pen.width,
                                      open_->before.pixel, open_->clipWidth, open_->clipHeight);
    open_->area = UnionRect(open_->area, changed);
    return changed;
}

void History::ExtendStroke(CanvasPoint to, const StrokePen& pen) {
    if (!open_ || open_->kind != ActionKind::Stroke) {
        return;
    }
    CanvasPoint from = open_->steps.back().at;
    open_->steps.push_back({to, pen});
    open_->area =
        UnionRect(open_->area, Intersect(SegmentDirtyRect(to, from, pen.width, width_, height_),
                                         Whole(open_->clipWidth, open_->clipHeight)));
}

void History::CloseStroke(PixelView canvas, ActionPainter& painter) {
    if (!open_) {
        return;
    }
    Action stroke = std::move(*open_);
    open_.reset();
    if (!Fits(canvas)) {
        Adopt(canvas);
        return;
    }
    stroke.steps.shrink_to_fit();
    stroke.ink.shrink_to_fit();
    Commit(std::move(stroke), canvas, painter);
}

void History::OpenInk(PixelView canvas, ActionPainter& painter) {
    Open(canvas, painter, ActionKind::Ink);
}

// A piece of ink is drawn by the same call, on the same canvas, at first and
// at every replay: the painter gets a stroke of the one segment, and an
// erasure is the eraser's pixel rule with the background before the ink.
CanvasRect History::ReplayInkItem(const Action& action, const InkItem& item, PixelView canvas,
                                  ActionPainter& painter) {
    int clipWidth = std::min(action.clipWidth, width_);
    int clipHeight = std::min(action.clipHeight, height_);
    if (item.erase) {
        return EraseSegment(canvas.pixels, width_, height_, item.from, item.to, item.pen.width,
                            action.before.pixel, clipWidth, clipHeight);
    }
    Action segment;
    segment.kind = ActionKind::Stroke;
    segment.steps = {{item.from, {}}, {item.to, item.pen}};
    segment.clipWidth = action.clipWidth;
    segment.clipHeight = action.clipHeight;
    painter.Paint(segment);
    return Intersect(SegmentDirtyRect(item.to, item.from, item.pen.width, width_, height_),
                     Whole(clipWidth, clipHeight));
}

CanvasRect History::InkSegment(PixelView canvas, ActionPainter& painter, uint32_t contact,
                               CanvasPoint from, CanvasPoint to, const StrokePen& pen) {
    return AddInk(canvas, painter, {contact, false, from, to, pen});
}

CanvasRect History::InkErase(PixelView canvas, ActionPainter& painter, uint32_t contact,
                             CanvasPoint from, CanvasPoint to, int tipWidth) {
    return AddInk(canvas, painter, {contact, true, from, to, {0, tipWidth}});
}

// Opens the ink where none is open, so a piece never goes unkept.
CanvasRect History::AddInk(PixelView canvas, ActionPainter& painter, const InkItem& item) {
    if (!InkOpen() || !Fits(canvas)) {
        OpenInk(canvas, painter);
    }
    open_->ink.push_back(item);
    CanvasRect changed = ReplayInkItem(*open_, item, canvas, painter);
    open_->area = UnionRect(open_->area, changed);
    return changed;
}

// The shadow holds the canvas as of the ink's opening, since nothing but
// the open ink has drawn since the last action.
CanvasRect History::TakeBackContact(PixelView canvas, ActionPainter& painter, uint32_t contact) {
    if (!InkOpen() || !Fits(canvas)) {
        return {};
    }
    std::vector<InkItem>& ink = open_->ink;
    auto mine = [contact](const InkItem& item) { return item.contact == contact; };
    if (std::none_of(ink.begin(), ink.end(), mine)) {
        return {};
    }
    ink.erase(std::remove_if(ink.begin(), ink.end(), mine), ink.end());
    CopyRect(shadow_.Pixels(), canvas.pixels, width_, open_->area);
    for (const InkItem& item : ink) {
        ReplayInkItem(*open_, item, canvas, painter);
    }
    return open_->area;
}

void History::OpenShape(PixelView canvas, ActionPainter& painter, ShapeKind kind, CanvasPoint at,
                        const StrokePen& pen) {
    Open(canvas, painter, ActionKind::Shape);
    open_->shape = kind;
    open_->steps = {{at, pen}, {at, pen}};
}

// The shadow holds the canvas as of the press, since nothing but the open
// shape has drawn since the last action: it is the picture to draw over.
CanvasRect History::DragShape(PixelView canvas, ActionPainter& painter, CanvasPoint to) {
    if (!open_ || open_->kind != ActionKind::Shape) {
        return {};
    }
    if (!Fits(canvas)) {
        open_.reset();
        return {};
    }
    CanvasRect old = open_->area;
    CopyRect(shadow_.Pixels(), canvas.pixels, width_, old);
    StrokeStep& end = open_->steps.back();
    end.at = to;
    open_->area = Intersect(
        ShapeDirtyRect(open_->shape, open_->steps.front().at, to, end.pen.width, width_, height_),
        Whole(open_->clipWidth, open_->clipHeight));
    painter.Paint(*open_);
    return UnionRect(old, open_->area);
}

void History::Clear(PixelView canvas, ActionPainter& painter) {
    Open(canvas, painter, ActionKind::Clear);
    Action clear = std::move(*open_);
    open_.reset();
    // The part beyond a smaller screen too: see the declaration.
    clear.clipWidth = width_;
    clear.clipHeight = height_;
    clear.area = Whole(width_, height_);
    clear.after = BackgroundOf(BoardView::Desktop);
    painter.Paint(clear);
    Commit(std::move(clear), canvas, painter);
}

void History::EraseAll(PixelView canvas, ActionPainter& painter) {
    Fill(canvas, painter, BackgroundOf(background_.view));
}

void History::Fill(PixelView canvas, ActionPainter& painter, Background after) {
    Open(canvas, painter, ActionKind::Fill);
    Action fill = std::move(*open_);
    open_.reset();
    // Like a clear, over the part beyond a smaller screen too.
    fill.clipWidth = width_;
    fill.clipHeight = height_;
    fill.area = Whole(width_, height_);
    fill.after = after;
    // The shadow is the canvas before the fill, and after it every pixel
    // holds one value: the patch is read from the shadow alone, before the
    // canvas is filled, which spares a pass over both whole pictures.
    const std::optional<uint32_t>& was = shadow_.Uniform();
    Patch patch = was ? Patch::Uniform(fill.area, *was, after.pixel)
                      : Patch::Unlike(shadow_.Pixels(), width_, fill.area, after.pixel);
    Replay(fill, canvas, painter);
    Commit(std::move(fill), std::move(patch), canvas, painter);
}

// Draws an action again over the canvas as it was before it: the painter's
// kinds through the painter, the others by the same arithmetic as at first.
void History::Replay(const Action& action, PixelView canvas, ActionPainter& painter) {
    int clipWidth = std::min(action.clipWidth, width_);
    int clipHeight = std::min(action.clipHeight, height_);
    switch (action.kind) {
        case ActionKind::Erase:
            for (size_t i = 0; i < action.steps.size(); ++i) {
                const StrokeStep& step = action.steps[i];
                EraseSegment(canvas.pixels, width_, height_, action.steps[i ? i - 1 : 0].at,
                             step.at, step.pen.width, action.before.pixel, clipWidth, clipHeight);
            }
            return;
        case ActionKind::Fill:
            FillRect(canvas.pixels, width_, Whole(clipWidth, clipHeight), action.after.pixel);
            return;
        case ActionKind::Ink:
            for (const InkItem& item : action.ink) {
                ReplayInkItem(action, item, canvas, painter);
            }
            return;
        case ActionKind::Stroke:
        case ActionKind::Clear:
        case ActionKind::Shape:
            painter.Paint(action);
            return;
    }
}

// Every new action, whatever its kind, comes through here: one that changed
// nothing leaves the history as it was, and what could be done again stays.
void History::Commit(Action action, PixelView canvas, ActionPainter& painter) {
    Patch patch = Patch::Diff(shadow_.Pixels(), canvas.pixels, width_, action.area);
    Commit(std::move(action), std::move(patch), canvas, painter);
}

void History::Commit(Action action, Patch patch, PixelView canvas, ActionPainter& painter) {
    if (patch.Empty() && action.before == action.after) {
        return;
    }
    undone_.clear();
    ++kept_;
    action.patch = std::move(patch);
    background_ = action.after;
    Push(std::move(action), canvas, painter);
}

// The action's patch holds what its pixels were before it.
void History::Push(Action action, PixelView canvas, ActionPainter& painter) {
    // A fill leaves one value over its area: writing it is half the work of
    // copying it from the canvas.
    if (action.kind == ActionKind::Fill && CoversAll(action.area)) {
        shadow_.FillAll(action.after.pixel);
    } else if (action.kind == ActionKind::Fill) {
        FillRect(shadow_.Pixels(), width_, action.area, action.after.pixel);
    } else {
        CopyRect(canvas.pixels, shadow_.Pixels(), width_, action.area);
    }
    done_.push_back(std::move(action));
    if (done_.size() > kDepth) {
        FoldOldest(canvas, painter);
    }
    KeepPatchesInBudget();
}

// The canvas serves as the painter's scratch: the base's pixels go there,
// the oldest action is drawn over them and the result goes back to the base;
// the shadow, equal to the canvas until now, then puts the canvas back.
void History::FoldOldest(PixelView canvas, ActionPainter& painter) {
    const Action& oldest = done_.front();
    // What the history draws itself it draws on the base directly; only
    // the painter needs the canvas.
    if (oldest.kind == ActionKind::Fill && CoversAll(oldest.area)) {
        base_.FillAll(oldest.after.pixel);
        done_.pop_front();
        return;
    }
    if (oldest.kind == ActionKind::Erase || oldest.kind == ActionKind::Fill) {
        Replay(oldest, {base_.Pixels(), width_, height_, width_, height_}, painter);
        done_.pop_front();
        return;
    }
    CopyRect(base_.Pixels(), canvas.pixels, width_, oldest.area);
    Replay(oldest, canvas, painter);
    CopyRect(canvas.pixels, base_.Pixels(), width_, oldest.area);
    CopyRect(shadow_.Pixels(), canvas.pixels, width_, oldest.area);
    done_.pop_front();
}

// A fill made before the canvas grew covers only the part it had.
bool History::CoversAll(const CanvasRect& area) const {
    return area.left <= 0 && area.top <= 0 && area.right >= width_ && area.bottom >= height_;
}

// The shadow takes the canvas's pixels of `area` after a step back or
// forward; the whole canvas needs no noted fill written out first.
void History::Follow(PixelView canvas, const CanvasRect& area) {
    if (CoversAll(area)) {
        shadow_.Assign(canvas.pixels, width_, height_);
    } else {
        CopyRect(canvas.pixels, shadow_.Pixels(), width_, area);
    }
}

// The patches nearest the present serve the likeliest keys: those of the
// actions farthest back, or taken back farthest, go first; of two as far,
// the one to do again.
void History::KeepPatchesWithin(size_t budget) {
    size_t held = PatchBytes();
    size_t oldest = 0;
    size_t deepest = 0;
    while (held > budget && (oldest < done_.size() || deepest < undone_.size())) {
        bool fromDone = deepest == undone_.size() ||
                        (oldest < done_.size() && done_.size() - oldest > undone_.size() - deepest);
        Action& action = fromDone ? done_[oldest++] : undone_[deepest++];
        if (action.patch) {
            held -= action.patch->Bytes();
            action.patch.reset();
        }
    }
}

std::optional<CanvasRect> History::Undo(PixelView canvas, ActionPainter& painter) {
    CloseStroke(canvas, painter);
    if (!Fits(canvas) || done_.empty()) {
        return std::nullopt;
    }
    Action last = std::move(done_.back());
    done_.pop_back();
    CanvasRect changed = last.area;
    if (last.patch) {
        last.patch = last.patch->Exchange(canvas.pixels, width_);
        Follow(canvas, last.area);
    } else {
        // Without its patch the canvas before it is drawn again from the
        // base, action by action. The shadow follows each one, so the
        // patches let go on the way are taken again, the older ones let go
        // again as the budget needs: the undos after this one are quick.
        changed = Whole(width_, height_);
        last.patch = Patch::Capture(canvas.pixels, width_, last.area);
        size_t count = size_t(width_) * size_t(height_);
        if (const std::optional<uint32_t>& all = base_.Uniform()) {
            std::fill_n(canvas.pixels, count, *all);
        } else {
            std::copy_n(base_.Pixels(), count, canvas.pixels);
        }
        shadow_ = base_;
        for (Action& action : done_) {
            Replay(action, canvas, painter);
            if (!action.patch) {
                action.patch = Patch::Diff(shadow_.Pixels(), canvas.pixels, width_, action.area);
                KeepPatchesInBudget();
            }
            Follow(canvas, action.area);
        }
    }
    background_ = last.before;
    undone_.push_back(std::move(last));
    KeepPatchesInBudget();
    return changed;
}

std::optional<CanvasRect> History::Redo(PixelView canvas, ActionPainter& painter) {
    CloseStroke(canvas, painter);
    if (!Fits(canvas) || undone_.empty()) {
        return std::nullopt;
    }
    Action next = std::move(undone_.back());
    undone_.pop_back();
    CanvasRect changed = next.area;
    background_ = next.after;
    if (next.patch) {
        next.patch = next.patch->Exchange(canvas.pixels, width_);
        Follow(canvas, next.area);
        done_.push_back(std::move(next));
        KeepPatchesInBudget();
    } else {
        // The canvas is what it was before the action, so drawing it again
        // there gives the very pixels it first gave.
        Replay(next, canvas, painter);
        next.patch = Patch::Diff(shadow_.Pixels(), canvas.pixels, width_, next.area);
        Push(std::move(next), canvas, painter);
    }
    return changed;
}

// The patches name their pixels by place, and every action keeps its clip,
// so nothing but the two pictures needs to follow.
void History::Grow(int width, int height) {
    width = std::max(width, width_);
    height = std::max(height, height_);
    if (width_ == 0 || (width == width_ && height == height_)) {
        return;
    }
    uint32_t fill = background_.pixel;
    shadow_.Grow(width, height, fill);
    base_.Grow(width, height, fill);
    width_ = width;
    height_ = height;
}

// Everything that allocates comes before anything changes.
void History::Stow(PixelView canvas, ActionPainter& painter) {
    CloseStroke(canvas, painter);
    // With no stroke open the shadow is the canvas: a page brought back and
    // not drawn on since is still noted there as runs, which serve again
    // without a pass over the canvas.
    std::shared_ptr<const Patch> ink =
        Fits(canvas) ? shadow_.NotedRuns(background_.pixel) : nullptr;
    if (!ink) {
        ink = std::make_shared<const Patch>(Patch::Unlike(
            canvas.pixels, canvas.width, Whole(canvas.width, canvas.height), background_.pixel));
    }
    if (!Fits(canvas)) {
        // It would start afresh at its next action anyway.
        *this = History(patchBudgetFloor_, background_);
    } else {
        // The base lies under the oldest action kept, done or taken back.
        const Action* oldest =
            !done_.empty() ? &done_.front() : (!undone_.empty() ? &undone_.back() : nullptr);
        base_.Compact(oldest ? oldest->before.pixel : background_.pixel);
        shadow_.Note(background_.pixel, ink);
        KeepPatchesWithin(kStowedPatchBudget);
    }
    stowed_ = std::move(ink);
}

void History::DrawStowed(uint32_t* pixels, int width, int height) const {
    if (stowed_) {
        stowed_->ApplyOver(pixels, width, height, background_.pixel);
    } else {
        std::fill_n(pixels, size_t(width) * size_t(height), background_.pixel);
    }
}

void History::Unstow(PixelView canvas) {
    DrawStowed(canvas.pixels, canvas.width, canvas.height);
    stowed_.reset();
    if (width_ > 0) {
        Grow(canvas.width, canvas.height);
    }
}

size_t History::PatchBudget() const {
    return std::max(size_t(width_) * size_t(height_) * sizeof(uint32_t), patchBudgetFloor_);
}

size_t History::PatchedActions() const {
    auto patched = [](const Action& action) { return action.patch.has_value(); };
    return size_t(std::count_if(done_.begin(), done_.end(), patched) +
                  std::count_if(undone_.begin(), undone_.end(), patched));
}

size_t History::PatchBytes() const {
    size_t bytes = 0;
    for (const Action& action : done_) {
        bytes += action.patch ? action.patch->Bytes() : 0;
    }
    for (const Action& action : undone_) {
        bytes += action.patch ? action.patch->Bytes() : 0;
    }
    return bytes;
}

size_t History::Bytes() const {
    size_t bytes = sizeof *this + shadow_.Bytes() + base_.Bytes();
    for (const Action& action : done_) {
        bytes += ActionBytes(action);
    }
    for (const Action& action : undone_) {
        bytes += ActionBytes(action);
    }
    // A stowed history's shadow holds the same runs.
    if (stowed_ && width_ == 0) {
        bytes += stowed_->Bytes();
    }
    return bytes + (open_ ? ActionBytes(*open_) - sizeof(Action) : 0);
}
