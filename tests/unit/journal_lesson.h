// A lesson on a small canvas, made as the overlay makes it (every step but
// a segment closes the action under way first, each kept step is a record
// on the page shown, and each turn of a view or a page is a record) and made
// again from its records: the journal's tests compare the two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "drawing/journal.h"

// Mixes every pen into the pixels it passes in order, so a segment drawn
// twice, out of order or over other pixels gives other bytes.
class MixingPainter final : public ActionPainter {
public:
    MixingPainter(std::vector<uint32_t>& canvas, int& width, int& height)
        : canvas_(canvas), width_(width), height_(height) {}

    void Paint(const Action& action) override {
        int clipWidth = std::min(action.clipWidth, width_);
        int clipHeight = std::min(action.clipHeight, height_);
        if (action.kind == ActionKind::Clear) {
            for (int y = 0; y < clipHeight; ++y) {
                std::fill_n(canvas_.begin() + y * width_, clipWidth, kClearedTintPixel);
            }
            return;
        }
        if (action.kind == ActionKind::Shape) {
            CanvasPoint a = action.steps.front().at;
            CanvasPoint b = action.steps.back().at;
            // As on the overlay, an empty figure draws nothing.
            if (ShapeIsEmpty(a, b)) {
                return;
            }
            for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
                for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
                    Mix(x, y, action.steps.back().pen.argb + uint32_t(action.shape), clipWidth,
                        clipHeight);
                }
            }
            return;
        }
        for (size_t i = 1; i < action.steps.size(); ++i) {
            CanvasPoint from = action.steps[i - 1].at;
            CanvasPoint to = action.steps[i].at;
            int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
            for (int s = 0; s <= steps; ++s) {
                int x = steps ? from.x + (to.x - from.x) * s / steps : from.x;
                int y = steps ? from.y + (to.y - from.y) * s / steps : from.y;
                for (int w = 0; w < std::max(action.steps[i].pen.width, 1); ++w) {
                    Mix(x + w, y, action.steps[i].pen.argb, clipWidth, clipHeight);
                }
            }
        }
    }

private:
    void Mix(int x, int y, uint32_t argb, int clipWidth, int clipHeight) {
        if (x < 0 || y < 0 || x >= clipWidth || y >= clipHeight) {
            return;
        }
        uint32_t& pixel = canvas_[size_t(y) * size_t(width_) + size_t(x)];
        pixel = pixel * 31u + argb;
    }

    std::vector<uint32_t>& canvas_;
    int& width_;
    int& height_;
};

class JournalLesson {
public:
    JournalLesson(int width, int height, size_t budget = 0)
        : width_(width),
          height_(height),
          shown_{width, height},
          canvas_(size_t(width) * size_t(height), kStartTintPixel),
          pages_(budget),
          windows_(budget),
          budget_(budget),
          painter_(canvas_, width_, height_) {}
    // The painter draws on this lesson's own canvas.
    JournalLesson(const JournalLesson&) = delete;
    JournalLesson& operator=(const JournalLesson&) = delete;

    // Makes every record's step again, as the overlay does on coming back:
    // the whole lesson at once where it can, else record by record.
    void ReplayAll(const std::vector<JournalRecord>& records, bool whole = true) {
        if (whole && ReplayWholeLesson(records, pages_, View(), painter_, budget_)) {
            return;
        }
        for (const JournalRecord& record : records) {
            Replay(record);
        }
    }

    PixelView View() { return {canvas_.data(), width_, height_, shown_.x, shown_.y}; }
    const std::vector<uint32_t>& Canvas() const { return canvas_; }
    History& HistoryOf() { return pages_.ShownPage(); }
    const ViewPages& Pages() const { return pages_; }
    const WindowPages& Windows() const { return windows_; }
    const std::vector<JournalRecord>& Records() const { return records_; }

    void Stroke(const std::vector<CanvasPoint>& points, StrokePen pen) {
        Close();
        Page().OpenStroke(View(), painter_, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            Action segment;
            segment.steps = {{points[i - 1], {}}, {points[i], pen}};
            segment.clipWidth = shown_.x;
            segment.clipHeight = shown_.y;
            painter_.Paint(segment);
            Page().ExtendStroke(points[i], pen);
        }
        Close();
    }
    void Shape(ShapeKind kind, CanvasPoint from, const std::vector<CanvasPoint>& drags,
               StrokePen pen) {
        Close();
        Page().OpenShape(View(), painter_, kind, from, pen);
        for (CanvasPoint to : drags) {
            Page().DragShape(View(), painter_, to);
        }
        Close();
    }
    void Erase(const std::vector<CanvasPoint>& points, int tip) {
        Close();
        Page().OpenErase(View(), painter_, points.front(), tip);
        for (size_t i = 1; i < points.size(); ++i) {
            Page().ExtendErase(View(), points[i]);
        }
        Close();
    }
    // Ink of several contacts: each piece is (contact, erase, from, to,
    // pen); `takenBack` contacts are taken back before the last lifts.
    void Ink(const std::vector<InkItem>& pieces, const std::vector<uint32_t>& takenBack) {
        Close();
        for (const InkItem& piece : pieces) {
            if (!Page().InkOpen()) {
                Close();
            }
            if (piece.erase) {
                Page().InkErase(View(), painter_, piece.contact, piece.from, piece.to,
                                piece.pen.width);
            } else {
                Page().InkSegment(View(), painter_, piece.contact, piece.from, piece.to, piece.pen);
            }
        }
        for (uint32_t contact : takenBack) {
            Page().TakeBackContact(View(), painter_, contact);
        }
        Close();
    }
    void Clear() {
        Made(MakeRecord(RecordKind::Clear), [&] { Page().Clear(View(), painter_); });
    }
    // A turn to the view, as a board key makes it.
    void ShowView(BoardView view) {
        Close();
        if (view != pages_.View()) {
            pages_.ShowView(View(), painter_, view);
            records_.push_back(ViewRecord(view));
        }
    }
    void NextPage() {
        Close();
        Turned(pages_.Next(View(), painter_));
    }
    void PreviousPage() {
        Close();
        Turned(pages_.Previous(View(), painter_));
    }
    void NewPage() {
        Close();
        Turned(pages_.Add(View(), painter_));
    }
    // Shows a page without a record, as a check walks through them.
    void Show(BoardView view, size_t page) {
        Close();
        ReplayRecord(ViewRecord(view), pages_, View(), painter_);
        ReplayRecord(PageRecord(RecordKind::PageTurn, static_cast<uint32_t>(page)), pages_, View(),
                     painter_);
    }
    void EraseAll() {
        Made(MakeRecord(RecordKind::EraseAll), [&] { Page().EraseAll(View(), painter_); });
    }
    void Undo() {
        Close();
        if (Page().Undo(View(), painter_)) {
            records_.push_back(MakeRecord(RecordKind::Undo));
        }
    }
    void Redo() {
        Close();
        if (Page().Redo(View(), painter_)) {
            records_.push_back(MakeRecord(RecordKind::Redo));
        }
    }
    // The screen's new size; the canvas grows with a larger one.
    void Resize(int width, int height) {
        Close();
        int grownWidth = std::max(width, width_);
        int grownHeight = std::max(height, height_);
        if (grownWidth != width_ || grownHeight != height_) {
            Grow(grownWidth, grownHeight);
            records_.push_back(GrowRecord(grownWidth, grownHeight));
        }
        shown_ = {width, height};
    }

    // The desktop's pages follow the window beneath, named in the journal
    // when it changed, or with the set it adopted.
    void Beneath(const WindowKey& window) {
        Close();
        std::optional<size_t> adopted = windows_.OrphanFor(window);
        windows_.Follow(pages_, View(), painter_, window);
        uint64_t key = JournalKeyOf(window);
        if (adopted) {
            records_.push_back(AdoptionRecord(key, static_cast<uint32_t>(*adopted)));
        } else if (key != window_) {
            records_.push_back(WindowRecord(key));
        }
        window_ = key;
    }
    // The windows that `alive` denies have closed: a journal never knows.
    template <typename Alive>
    void Sweep(Alive alive) {
        windows_.CloseGone(alive);
    }
    // The lesson came back from a run that ended.
    void Restored() { windows_.Restored(); }
    // The set `window` would adopt, and the desktop's pages follow `window`
    // with no record, as a check walks through them; there, with the set
    // it takes over.
    std::optional<size_t> OrphanFor(const WindowKey& window) const {
        return windows_.OrphanFor(window);
    }
    void Follow(const WindowKey& window, std::optional<size_t> takes = std::nullopt) {
        Close();
        if (takes) {
            windows_.Adopt(window, *takes);
        }
        windows_.Follow(pages_, View(), painter_, window);
    }

    // Makes a record's step again, as the overlay does on coming back.
    void Replay(const JournalRecord& record) {
        if (ReplayRecord(record, pages_, View(), painter_)) {
            return;
        }
        if (record.kind == RecordKind::Grow) {
            Grow(record.width, record.height);
        } else if (ReplayWindowRecord(record, windows_, pages_, View(), painter_)) {
            window_ = record.window;
        }
    }

private:
    void Close() {
        if (std::optional<JournalRecord> record = CloseAndRecord(Page(), View(), painter_)) {
            records_.push_back(std::move(*record));
        }
    }
    void Turned(PageTurn turn) {
        if (std::optional<JournalRecord> record = TurnRecord(turn, pages_.Shown())) {
            records_.push_back(std::move(*record));
        }
    }
    History& Page() { return pages_.ShownPage(); }
    template <typename Step>
    void Made(JournalRecord record, Step step) {
        Close();
        uint64_t kept = Page().KeptActions();
        step();
        if (Page().KeptActions() != kept) {
            records_.push_back(std::move(record));
        }
    }
    void Grow(int width, int height) {
        std::vector<uint32_t> grown(size_t(width) * size_t(height),
                                    Page().CurrentBackground().pixel);
        for (int y = 0; y < height_; ++y) {
            std::copy_n(canvas_.begin() + y * width_, width_, grown.begin() + y * width);
        }
        Page().Grow(width, height);
        canvas_ = std::move(grown);
        width_ = width;
        height_ = height;
    }

    int width_;
    int height_;
    CanvasPoint shown_;
    std::vector<uint32_t> canvas_;
    ViewPages pages_;
    WindowPages windows_;
    // The window the journal named last.
    uint64_t window_ = UINT64_MAX;
    size_t budget_;
    MixingPainter painter_;
    std::vector<JournalRecord> records_;
};

// The same views and pages: as many pages in each view, the same shown in
// each, and the same view shown.
inline bool SamePages(const ViewPages& made, const ViewPages& replayed) {
    for (BoardView view : {BoardView::Desktop, BoardView::WhiteBoard, BoardView::BlackBoard}) {
        if (made.Of(view).Count() != replayed.Of(view).Count() ||
            made.Of(view).ShownIndex() != replayed.Of(view).ShownIndex()) {
            return false;
        }
    }
    return made.View() == replayed.View();
}

// Shows every page of every view in both lessons in turn, `check` on each,
// and then the page each view showed before, and the view.
template <typename Check>
void OnEveryPage(JournalLesson& made, JournalLesson& replayed, Check check) {
    constexpr BoardView kViews[] = {BoardView::Desktop, BoardView::WhiteBoard,
                                    BoardView::BlackBoard};
    BoardView view = made.Pages().View();
    size_t shown[3] = {};
    for (BoardView each : kViews) {
        shown[size_t(each)] = made.Pages().Of(each).ShownIndex();
        for (size_t i = 0; i < made.Pages().Of(each).Count(); ++i) {
            made.Show(each, i);
            replayed.Show(each, i);
            check();
        }
    }
    for (BoardView each : kViews) {
        made.Show(each, shown[size_t(each)]);
        replayed.Show(each, shown[size_t(each)]);
    }
    made.Show(view, shown[size_t(view)]);
    replayed.Show(view, shown[size_t(view)]);
}

// Walks both lessons' windows' sets alike, which leaves both changed: the
// same owner of each set; after a restore with every window gone, the same
// set adopted by each window met; then every set on the desktop in turn,
// `check` on every page. False at the first owner or adoption that differs.
template <typename Check>
bool SameWindowSets(JournalLesson& a, JournalLesson& b, Check check) {
    size_t sets = a.Windows().SetCount();
    if (b.Windows().SetCount() != sets) {
        return false;
    }
    for (size_t set = 0; set < sets; ++set) {
        if (a.Windows().OwnerOf(set) != b.Windows().OwnerOf(set)) {
            return false;
        }
    }
    const auto gone = [](const WindowKey&) { return false; };
    a.Restored();
    b.Restored();
    a.Sweep(gone);
    b.Sweep(gone);
    // Keys no lesson meets: handles beyond those of a 32-bit platform.
    uint64_t handle = uint64_t(1) << 40;
    for (;; ++handle) {
        std::optional<size_t> adopted = a.OrphanFor({handle, 1});
        if (adopted != b.OrphanFor({handle, 1})) {
            return false;
        }
        if (!adopted) {
            break;
        }
        a.Follow({handle, 1});
        b.Follow({handle, 1});
    }
    for (size_t set = 0; set < sets; ++set) {
        a.Follow({++handle, 1}, set);
        b.Follow({handle, 1}, set);
        OnEveryPage(a, b, check);
    }
    return true;
}
