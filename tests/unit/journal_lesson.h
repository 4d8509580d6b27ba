// A lesson on a small canvas, made as the overlay makes it (every step but
// a segment closes the action under way first, and each kept step is a
// record) and made again from its records: the journal's tests compare the
// two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
          history_(budget),
          budget_(budget),
          painter_(canvas_, width_, height_) {}
    // The painter draws on this lesson's own canvas.
    JournalLesson(const JournalLesson&) = delete;
    JournalLesson& operator=(const JournalLesson&) = delete;

    // Makes every record's step again, as the overlay does on coming back:
    // the whole lesson at once where it can, else record by record.
    void ReplayAll(const std::vector<JournalRecord>& records, bool whole = true) {
        if (whole && ReplayWholeLesson(records, history_, View(), painter_, budget_)) {
            return;
        }
        for (const JournalRecord& record : records) {
            Replay(record);
        }
    }

    PixelView View() { return {canvas_.data(), width_, height_, shown_.x, shown_.y}; }
    const std::vector<uint32_t>& Canvas() const { return canvas_; }
    History& HistoryOf() { return history_; }
    const std::vector<JournalRecord>& Records() const { return records_; }

    void Stroke(const std::vector<CanvasPoint>& points, StrokePen pen) {
        Close();
        history_.OpenStroke(View(), painter_, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            Action segment;
            segment.steps = {{points[i - 1], {}}, {points[i], pen}};
            segment.clipWidth = shown_.x;
            segment.clipHeight = shown_.y;
            painter_.Paint(segment);
            history_.ExtendStroke(points[i], pen);
        }
        Close();
    }
    void Shape(ShapeKind kind, CanvasPoint from, const std::vector<CanvasPoint>& drags,
               StrokePen pen) {
        Close();
        history_.OpenShape(View(), painter_, kind, from, pen);
        for (CanvasPoint to : drags) {
            history_.DragShape(View(), painter_, to);
        }
        Close();
    }
    void Erase(const std::vector<CanvasPoint>& points, int tip) {
        Close();
        history_.OpenErase(View(), painter_, points.front(), tip);
        for (size_t i = 1; i < points.size(); ++i) {
            history_.ExtendErase(View(), points[i]);
        }
        Close();
    }
    // Ink of several contacts: each piece is (contact, erase, from, to,
    // pen); `takenBack` contacts are taken back before the last lifts.
    void Ink(const std::vector<InkItem>& pieces, const std::vector<uint32_t>& takenBack) {
        Close();
        for (const InkItem& piece : pieces) {
            if (!history_.InkOpen()) {
                Close();
            }
            if (piece.erase) {
                history_.InkErase(View(), painter_, piece.contact, piece.from, piece.to,
                                  piece.pen.width);
            } else {
                history_.InkSegment(View(), painter_, piece.contact, piece.from, piece.to,
                                    piece.pen);
            }
        }
        for (uint32_t contact : takenBack) {
            history_.TakeBackContact(View(), painter_, contact);
        }
        Close();
    }
    void Clear() {
        Made(MakeRecord(RecordKind::Clear), [&] { history_.Clear(View(), painter_); });
    }
    void ChangeView(BoardView view) {
        Made(ViewRecord(view), [&] { history_.ChangeView(View(), painter_, view); });
    }
    void EraseAll() {
        Made(MakeRecord(RecordKind::EraseAll), [&] { history_.EraseAll(View(), painter_); });
    }
    void Undo() {
        Close();
        if (history_.Undo(View(), painter_)) {
            records_.push_back(MakeRecord(RecordKind::Undo));
        }
    }
    void Redo() {
        Close();
        if (history_.Redo(View(), painter_)) {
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

    // Makes a record's step again, as the overlay does on coming back.
    void Replay(const JournalRecord& record) {
        if (ReplayRecord(record, history_, View(), painter_)) {
            return;
        }
        if (record.kind == RecordKind::Grow) {
            Grow(record.width, record.height);
        }
    }

private:
    void Close() {
        if (std::optional<JournalRecord> record = CloseAndRecord(history_, View(), painter_)) {
            records_.push_back(std::move(*record));
        }
    }
    template <typename Step>
    void Made(JournalRecord record, Step step) {
        Close();
        uint64_t kept = history_.KeptActions();
        step();
        if (history_.KeptActions() != kept) {
            records_.push_back(std::move(record));
        }
    }
    void Grow(int width, int height) {
        std::vector<uint32_t> grown(size_t(width) * size_t(height),
                                    history_.CurrentBackground().pixel);
        for (int y = 0; y < height_; ++y) {
            std::copy_n(canvas_.begin() + y * width_, width_, grown.begin() + y * width);
        }
        history_.Grow(width, height);
        canvas_ = std::move(grown);
        width_ = width;
        height_ = height;
    }

    int width_;
    int height_;
    CanvasPoint shown_;
    std::vector<uint32_t> canvas_;
    History history_;
    size_t budget_;
    MixingPainter painter_;
    std::vector<JournalRecord> records_;
};
