#include "drawing/pages.h"

#include <algorithm>
#include <new>
#include <utility>

PageSet::PageSet(Background background, size_t patchBudgetFloor)
    : background_(background), patchBudgetFloor_(patchBudgetFloor) {
    pages_.emplace_back(patchBudgetFloor_, background_);
}

void PageSet::Stow(PixelView canvas, ActionPainter& painter) {
    Shown().Stow(canvas, painter);
}

void PageSet::Unstow(PixelView canvas) {
    Shown().Unstow(canvas);
}

// The shown page is stowed before the other comes: should that throw, the
// shown page is still whole on the canvas.
void PageSet::TurnTo(PixelView canvas, ActionPainter& painter, size_t index) {
    Shown().Stow(canvas, painter);
    shown_ = index;
    Shown().Unstow(canvas);
}

PageTurn PageSet::Previous(PixelView canvas, ActionPainter& painter) {
    if (shown_ == 0) {
        Shown().CloseStroke(canvas, painter);
        return PageTurn::AtFirst;
    }
    TurnTo(canvas, painter, shown_ - 1);
    return PageTurn::Turned;
}

PageTurn PageSet::Next(PixelView canvas, ActionPainter& painter, size_t keptElsewhere) {
    if (shown_ + 1 == pages_.size()) {
        return Add(canvas, painter, keptElsewhere);
    }
    try {
        TurnTo(canvas, painter, shown_ + 1);
    } catch (const std::bad_alloc&) {
        return PageTurn::OutOfMemory;
    }
    return PageTurn::Turned;
}

// A new page is weighed with the shown one already stowed, at its true
// size; a refusal brings the shown page back as it was.
PageTurn PageSet::Add(PixelView canvas, ActionPainter& painter, size_t keptElsewhere) {
    try {
        if (pages_.size() >= kMaxPages) {
            Shown().CloseStroke(canvas, painter);
            return PageTurn::TooMany;
        }
        Shown().Stow(canvas, painter);
    } catch (const std::bad_alloc&) {
        return PageTurn::OutOfMemory;
    }
    PageTurn refused = PageTurn::OverBudget;
    if (KeptBytes() + keptElsewhere <= kKeptBudget) {
        try {
            pages_.emplace_back(patchBudgetFloor_, background_);
            shown_ = pages_.size() - 1;
            Shown().Unstow(canvas);
            return PageTurn::Added;
        } catch (const std::bad_alloc&) {
            refused = PageTurn::OutOfMemory;
        }
    }
    Shown().Unstow(canvas);
    return refused;
}

bool PageSet::ShowPage(PixelView canvas, ActionPainter& painter, size_t index) {
    if (index == shown_ || index >= pages_.size()) {
        return false;
    }
    TurnTo(canvas, painter, index);
    return true;
}

size_t PageSet::KeptBytes() const {
    size_t bytes = 0;
    for (const History& page : pages_) {
        bytes += page.Stowed() ? page.Bytes() : 0;
    }
    return bytes;
}

ViewPages::ViewPages(size_t patchBudgetFloor)
    : sets_{PageSet(Background{}, patchBudgetFloor),
            PageSet(BackgroundOf(BoardView::WhiteBoard), patchBudgetFloor),
            PageSet(BackgroundOf(BoardView::BlackBoard), patchBudgetFloor)} {}

void ViewPages::ShowView(PixelView canvas, ActionPainter& painter, BoardView view) {
    if (view == view_) {
        return;
    }
    Shown().Stow(canvas, painter);
    view_ = view;
    Shown().Unstow(canvas);
}

size_t ViewPages::KeptBesidesShown(size_t keptOutside) const {
    size_t kept = keptOutside;
    for (const PageSet& set : sets_) {
        kept += &set == &Shown() ? 0 : set.KeptBytes();
    }
    return kept;
}

PageTurn ViewPages::Next(PixelView canvas, ActionPainter& painter, size_t keptOutside) {
    return Shown().Next(canvas, painter, KeptBesidesShown(keptOutside));
}

PageTurn ViewPages::Add(PixelView canvas, ActionPainter& painter, size_t keptOutside) {
    return Shown().Add(canvas, painter, KeptBesidesShown(keptOutside));
}

PageTurn ViewPages::Previous(PixelView canvas, ActionPainter& painter) {
    return Shown().Previous(canvas, painter);
}

void ViewPages::ExchangeDesktop(PixelView canvas, ActionPainter& painter, PageSet& aside) {
    PageSet& desktop = Of(BoardView::Desktop);
    if (view_ == BoardView::Desktop) {
        desktop.Stow(canvas, painter);
        std::swap(desktop, aside);
        desktop.Unstow(canvas);
    } else {
        std::swap(desktop, aside);
    }
}

bool ViewPages::Untouched() const {
    return std::all_of(sets_.begin(), sets_.end(), [](const PageSet& set) {
        return set.Count() == 1 && set.Shown().UndoDepth() == 0 && set.Shown().RedoDepth() == 0;
    });
}

size_t ViewPages::KeptBytes() const {
    size_t bytes = 0;
    for (const PageSet& set : sets_) {
        bytes += set.KeptBytes();
    }
    return bytes;
}
