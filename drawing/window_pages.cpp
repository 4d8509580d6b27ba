#include "drawing/window_pages.h"

#include <algorithm>
#include <utility>

size_t WindowPageSets::SetOf(const WindowKey& window) {
    for (size_t set = 0; set < owners_.size(); ++set) {
        if (owners_[set] && owners_[set]->handle == window.handle) {
            if (owners_[set]->process == window.process) {
                return set;
            }
            // The window of that handle closed while we did not look.
            owners_[set].reset();
        }
    }
    owners_.push_back(window);
    return owners_.size() - 1;
}

void WindowPageSets::Closed(uint64_t handle) {
    for (std::optional<WindowKey>& owner : owners_) {
        if (owner && owner->handle == handle) {
            owner.reset();
        }
    }
}

std::optional<WindowKey> WindowPageSets::OwnerOf(size_t set) const {
    return set < owners_.size() ? owners_[set] : std::nullopt;
}

PageChoice ChoosePage(std::span<const BeneathPicture> pictures, size_t pages, size_t shown,
                      const BeneathPicture& now) {
    if (now.Empty() || shown >= pictures.size() || pictures[shown].Empty()) {
        return {PageChoice::Kind::Stay, shown};
    }
    std::vector<const BeneathPicture*> candidates;
    for (const BeneathPicture& picture : pictures.first(std::min(pictures.size(), pages))) {
        candidates.push_back(&picture);
    }
    std::optional<size_t> match = MatchingPicture(now, candidates, shown);
    if (!match) {
        return {PageChoice::Kind::Add, pages};
    }
    return {*match == shown ? PageChoice::Kind::Stay : PageChoice::Kind::Show, *match};
}

bool WindowPages::Follow(ViewPages& pages, PixelView canvas, ActionPainter& painter,
                         const WindowKey& window) {
    size_t set = owners_.SetOf(window);
    while (aside_.size() < owners_.Count()) {
        aside_.emplace_back(pages.Of(BoardView::Desktop).NewPageBackground(), patchBudgetFloor_);
        pictures_.emplace_back();
    }
    if (set == onDesktop_) {
        return false;
    }
    pages.ExchangeDesktop(canvas, painter, aside_[set]);
    std::swap(aside_[set], aside_[onDesktop_]);
    onDesktop_ = set;
    return true;
}

void WindowPages::KeepPicture(const ViewPages& pages, BeneathPicture picture) {
    if (pictures_.size() <= onDesktop_) {
        pictures_.resize(onDesktop_ + 1);
    }
    const PageSet& desktop = pages.Of(BoardView::Desktop);
    std::vector<BeneathPicture>& pictures = pictures_[onDesktop_];
    pictures.resize(desktop.Count());
    pictures[desktop.ShownIndex()] = std::move(picture);
}

PageChoice WindowPages::Choose(const ViewPages& pages, const BeneathPicture& now) const {
    const PageSet& desktop = pages.Of(BoardView::Desktop);
    std::span<const BeneathPicture> pictures;
    if (onDesktop_ < pictures_.size()) {
        pictures = pictures_[onDesktop_];
    }
    return ChoosePage(pictures, desktop.Count(), desktop.ShownIndex(), now);
}

size_t WindowPages::KeptBytes() const {
    size_t bytes = 0;
    for (size_t set = 0; set < aside_.size(); ++set) {
        bytes += set == onDesktop_ ? 0 : aside_[set].KeptBytes();
    }
    return bytes;
}

std::vector<const PageSet*> WindowPages::SetsAside() const {
    std::vector<const PageSet*> sets;
    for (size_t set = 0; set < aside_.size(); ++set) {
        if (set != onDesktop_) {
            sets.push_back(&aside_[set]);
        }
    }
    return sets;
}
