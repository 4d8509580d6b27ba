// Which desktop pages each program's window beneath the ink keeps, so a
// second presentation does not show the first one's ink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "drawing/beneath.h"
#include "drawing/pages.h"

// A top-level window as the platform names it, with its process: a handle
// that comes back on another process's window names another window.
struct WindowKey {
    uint64_t handle = 0;
    uint32_t process = 0;

    constexpr bool operator==(const WindowKey&) const = default;
};

// Hands each window its own set of desktop pages, by number: sets are
// numbered from 0 in the order they were first wanted, and the owner of the
// pages keeps that many. No program beneath (handle 0, the bare desktop) is
// a window like any other. A window that closes takes its set with it: no
// window is handed that set again, not even a new one with the same handle,
// yet its number stays taken and its pages stay where they are kept, until
// the program ends.
//
// A lesson brought back from a run that ended holds the sets of that run's
// windows, which are gone: the slide show shown again is a new window. Those
// sets are orphans, and a window met since that has no set of its own adopts
// one instead of a new set, the one shown last first, so the ink shown when
// the run ended comes back over the first window met.
class WindowPageSets {
public:
    // More windows than a lesson draws over, and few enough that a journal
    // naming a window in each record cannot make a set per record. Past
    // it, a window that would have a new set takes over the set handed out
    // last, with its pages: a rule of the sets alone, which a replay
    // follows as the run did.
    static constexpr size_t kMaxSets = 1000;

    // The set of `window`: its own, or the orphan it adopts (OrphanFor), or
    // a new one for a window not met before, or met before under a handle
    // another window has now (past kMaxSets, the last one).
    size_t SetOf(const WindowKey& window);

    // The orphan that `window`, met now, would adopt: of those whose window
    // has closed, the one shown last; none where `window` has a set of its
    // own or no orphan is left.
    std::optional<size_t> OrphanFor(const WindowKey& window) const;

    // `window` takes set `set` as its own, as a journal says it adopted it.
    // False, with nothing changed, for a set never handed out.
    bool Adopt(const WindowKey& window, size_t set);

    // The sets handed out so far came back from a run that ended: each of
    // a window, not the bare desktop's, is an orphan now. A window of that
    // run that is met again (one the crash did not close) keeps its own.
    void Restored();

    // The window with this handle closed.
    void Closed(uint64_t handle);

    // Closes every window that `alive(window)` denies, such as those the
    // platform no longer knows, or whose handle another process has now.
    template <typename Alive>
    void CloseGone(Alive alive) {
        for (std::optional<WindowKey>& owner : owners_) {
            if (owner && owner->handle != 0 && !alive(*owner)) {
                owner.reset();
            }
        }
    }

    // How many sets were handed out, closed windows' included.
    size_t Count() const { return owners_.size(); }

    // The window that set `set` belongs to; none once it closed.
    std::optional<WindowKey> OwnerOf(size_t set) const;

private:
    // `set` is wanted now: it is shown last, and no orphan any more.
    size_t Wanted(size_t set);

    // By set number.
    std::vector<std::optional<WindowKey>> owners_;
    // By set number: when each was last wanted, by a count of wants.
    std::vector<uint64_t> wanted_;
    uint64_t wants_ = 0;
    // The orphans not yet adopted, the one to go first at the front.
    std::vector<size_t> orphans_;
};

// What to show when drawing comes back on the desktop: the page shown, the
// page whose picture shows what lies beneath now, or a new blank page for a
// slide none of them was drawn on.
struct PageChoice {
    enum class Kind : uint8_t { Stay, Show, Add } kind;
    size_t page;

    constexpr bool operator==(const PageChoice&) const = default;
};

// Of `pages` pages, with `pictures` of the first ones (those made since
// have none): the page shown stays where it has never been left (nothing
// to compare: a start, a window met for the first time) or where nothing
// could be seen beneath now; else the page that matches, else a new one
// (Add, at index `pages`).
PageChoice ChoosePage(std::span<const BeneathPicture> pictures, size_t pages, size_t shown,
                      const BeneathPicture& now);

// The desktop pages of every window beneath, and what lay beneath each page
// when it was last shown. The desktop view holds one window's set; the
// others wait here, each with its pictures, until their window is beneath
// again.
class WindowPages {
public:
    explicit WindowPages(size_t patchBudgetFloor = History::kPatchBudgetFloor)
        : patchBudgetFloor_(patchBudgetFloor) {}

    // The desktop view's pages become `window`'s: its own set, or an orphan
    // it adopts, or a new one of one blank page; the set there goes aside.
    // Before any window is followed, the desktop view's pages are the first
    // one's. True where another set came. Throws as ViewPages::ExchangeDesktop does, with
    // nothing changed.
    bool Follow(ViewPages& pages, PixelView canvas, ActionPainter& painter,
                const WindowKey& window);

    // The set that `window`, followed now, would adopt (WindowPageSets::
    // OrphanFor).
    std::optional<size_t> OrphanFor(const WindowKey& window) const {
        return owners_.OrphanFor(window);
    }

    // As WindowPageSets::Adopt; the window's pages come to the desktop view
    // when it is next followed.
    bool Adopt(const WindowKey& window, size_t set) { return owners_.Adopt(window, set); }

    // The pages here came back from a run that ended: the next windows
    // followed adopt its windows' sets (WindowPageSets::Restored). The set
    // the desktop view holds stays where it is, for the first of them.
    void Restored() { owners_.Restored(); }

    // Windows that closed keep their pages here, and no window gets them.
    template <typename Alive>
    void CloseGone(Alive alive) {
        owners_.CloseGone(alive);
    }

    // What lies beneath the desktop's page shown, as it is left.
    void KeepPicture(const ViewPages& pages, BeneathPicture picture);

    // Which desktop page shows what lies beneath now.
    PageChoice Choose(const ViewPages& pages, const BeneathPicture& now) const;

    // What the sets waiting here hold, for the budget of kept pages.
    size_t KeptBytes() const;

    // How many windows have had sets, closed ones included.
    size_t SetCount() const { return owners_.Count(); }

    // The window that set `set` belongs to; none once it closed.
    std::optional<WindowKey> OwnerOf(size_t set) const { return owners_.OwnerOf(set); }

    // The sets waiting here, closed windows' included, in the order their
    // windows came; not the place of the set the desktop view holds.
    std::vector<const PageSet*> SetsAside() const;

private:
    size_t patchBudgetFloor_;
    WindowPageSets owners_;
    // By set number; the place of the set the desktop view holds keeps an
    // empty set.
    std::deque<PageSet> aside_;
    size_t onDesktop_ = 0;
    // By set number, then page; a page not yet left has none.
    std::vector<std::vector<BeneathPicture>> pictures_;
};
