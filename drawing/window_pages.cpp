/*
 * Maps each window key to a set number, and after a restore keeps a list of orphan sets ordered by
 * when each was last wanted. WindowPages keeps one PageSet and one list of beneath-pictures per
 * set number. Follow asks for the window's set, grows that per-set storage to match, and trades
 * that set's pages with the desktop view's. onDesktop_ names the set the desktop view holds, so
 * KeepPicture and Choose work on whatever Follow last brought in.
 */
#include "drawing/window_pages.h"

#include <algorithm>
#include <utility>

size_t WindowPageSets::SetOf(const WindowKey& window) {
    std::optional<size_t> orphan = OrphanFor(window);
    for (size_t set = 0; set < owners_.size(); ++set) {
        if (owners_[set] && owners_[set]->handle == window.handle) {
            if (owners_[set]->process == window.process) {
                return Wanted(set);
            }
            // The window of that handle closed while we did not look.
            owners_[set].reset();
        }
    }
    if (orphan) {
        Adopt(window, *orphan);
        return Wanted(*orphan);
    }
    // At the cap a new window takes the last set: with 1000 sets out, it gets set 999, and Adopt
    // clears that set's former owner.
    if (owners_.size() == kMaxSets) {
        Adopt(window, kMaxSets - 1);
        return Wanted(kMaxSets - 1);
    }
    owners_.push_back(window);
    wanted_.push_back(0);
    return Wanted(owners_.size() - 1);
}

std::optional<size_t> WindowPageSets::OrphanFor(const WindowKey& window) const {
    // A window that still owns a set never adopts. Restored ordered orphans_, so the first
    // eligible entry is the orphan wanted most recently.
    if (std::find(owners_.begin(), owners_.end(), window) != owners_.end()) {
        return std::nullopt;
    }
    for (size_t set : orphans_) {
        // A handle that names `window` now no longer names the window of
        // the earlier run: that one has closed too.
        if (!owners_[set] || owners_[set]->handle == window.handle) {
            return set;
        }
    }
    return std::nullopt;
}

bool WindowPageSets::Adopt(const WindowKey& window, size_t set) {
    if (set >= owners_.size()) {
        return false;
    }
    // Clearing every owner with this handle first keeps one handle from owning two sets, even
    // where `set` was already its own.
    Closed(window.handle);
    owners_[set] = window;
    return true;
}

void WindowPageSets::Restored() {
    orphans_.clear();
    for (size_t set = 0; set < owners_.size(); ++set) {
        // Handle 0 is the bare desktop, which never becomes an orphan.
        if (owners_[set] && owners_[set]->handle != 0) {
            orphans_.push_back(set);
        }
    }
    // Latest want first: with wanted_ {5, 9, 2} and all three owned by windows, orphans_ becomes
    // {1, 0, 2}.
    std::sort(orphans_.begin(), orphans_.end(),
              [&](size_t a, size_t b) { return wanted_[a] > wanted_[b]; });
}

size_t WindowPageSets::Wanted(size_t set) {
    // wants_ only grows, so a larger stamp means wanted later, which is the order Restored sorts
    // by.
    wanted_[set] = ++wants_;
    orphans_.erase(std::remove(orphans_.begin(), orphans_.end(), set), orphans_.end());
    return set;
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
    // Stay when there is nothing to compare: no picture now, a shown page past the kept pictures,
    // or a shown page never left with a picture.
    if (now.Empty() || shown >= pictures.size() || pictures[shown].Empty()) {
        return {PageChoice::Kind::Stay, shown};
    }
    std::vector<const BeneathPicture*> candidates;
    for (const BeneathPicture& picture : pictures.first(std::min(pictures.size(), pages))) {
        candidates.push_back(&picture);
    }
    std::optional<size_t> match = MatchingPicture(now, candidates, shown);
    if (!match) {
        // Index `pages` is one past the last page, where a new page would go.
        return {PageChoice::Kind::Add, pages};
    }
    return {*match == shown ? PageChoice::Kind::Stay : PageChoice::Kind::Show, *match};
}

bool WindowPages::Follow(ViewPages& pages, PixelView canvas, ActionPainter& painter,
                         const WindowKey& window) {
    size_t set = owners_.SetOf(window);
    // SetOf may have handed out a new number. Each new one gets a fresh PageSet and an empty
    // picture list, so indexing by set stays in range.
    while (aside_.size() < owners_.Count()) {
        aside_.emplace_back(pages.Of(BoardView::Desktop).NewPageBackground(), patchBudgetFloor_);
        pictures_.emplace_back();
    }
    // Before any Follow, onDesktop_ is 0, and the first window met gets set 0, so it keeps the
    // pages already drawn without an exchange.
    if (set == onDesktop_) {
        return false;
    }
    // The exchange goes first because it may throw, and onDesktop_ changes only once it has
    // returned. The swap then moves what the exchange left in aside_[set] to the old set's place.
    pages.ExchangeDesktop(canvas, painter, aside_[set]);
    std::swap(aside_[set], aside_[onDesktop_]);
    onDesktop_ = set;
    return true;
}

void WindowPages::KeepPicture(const ViewPages& pages, BeneathPicture picture) {
    // KeepPicture can run before any Follow, while pictures_ is still empty.
    if (pictures_.size() <= onDesktop_) {
        pictures_.resize(onDesktop_ + 1);
    }
    const PageSet& desktop = pages.Of(BoardView::Desktop);
    std::vector<BeneathPicture>& pictures = pictures_[onDesktop_];
    // Sized to the desktop's page count so ShownIndex is in range; pages added since the last keep
    // get empty pictures.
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
        // The desktop view holds onDesktop_'s pages, so that slot counts nothing here.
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
