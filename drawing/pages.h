// Pages: the overlay shows one page at a time, each with its own ink and
// its own history. The desktop view and each board have their own set of
// pages, and a set can be kept aside and brought back whole, so a caller
// can keep one set per whatever the pages follow.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "drawing/background.h"
#include "drawing/history.h"

// How a request for another page ended.
enum class PageTurn : uint8_t {
    Turned,
    // Next from the last page made a new blank page.
    Added,
    // Previous on the first page, or a walk forward on the last (a held
    // key's repeat makes no page): nothing changed.
    AtFirst,
    AtLast,
    // A new page was refused and every page stays as it was: the set holds
    // kMaxPages already, or the pages kept aside would pass kKeptBudget, or
    // memory ran out.
    TooMany,
    OverBudget,
    OutOfMemory,
};

// The pages of one view, one of them shown. A page not shown is stowed
// (History::Stow): its ink and its history's pictures are runs against its
// background, a few bytes a row of ink, and no whole-screen picture.
//
// Every call that changes the canvas takes the canvas the shown page is on
// and a painter for it, as History's calls do; the set must be on the
// canvas (see Stow). Every request for a page closes the shown page's open
// stroke first, whether or not a page turns.
class PageSet {
public:
    // More pages than a lesson uses, and few enough for a short number.
    static constexpr size_t kMaxPages = 999;
    // The bytes that all the pages not shown may hold together, in every
    // set of the program: with the page shown at 3840x2160 (its canvas, its
    // two pictures and its patches, about 135 MB) the program stays near
    // 300 MB of private bytes.
    static constexpr size_t kKeptBudget = size_t(144) << 20;

    // One blank page over `background`; every new page has it too.
    explicit PageSet(Background background = {},
                     size_t patchBudgetFloor = History::kPatchBudgetFloor);

    size_t Count() const { return pages_.size(); }
    // From 0.
    size_t ShownIndex() const { return shown_; }
    History& Shown() { return pages_[shown_]; }
    const History& Shown() const { return pages_[shown_]; }
    // Page `index`, from 0, below Count().
    const History& Page(size_t index) const { return pages_[index]; }
    const Background& NewPageBackground() const { return background_; }

    // The whole set leaves the canvas (the shown page is stowed like the
    // others), or comes back onto it with its shown page. A set starts on
    // the canvas, which holds its first page's background. Stow throws
    // where memory runs out, with nothing changed.
    void Stow(PixelView canvas, ActionPainter& painter);
    void Unstow(PixelView canvas);

    // The next page; from the last, a new blank one, unless refused.
    // `keptElsewhere`: what the pages of the program's other sets hold
    // (KeptBytes). No exception leaves it.
    PageTurn Next(PixelView canvas, ActionPainter& painter, size_t keptElsewhere);
    // A new blank page after the last, which shows; refused as Next's is.
    PageTurn Add(PixelView canvas, ActionPainter& painter, size_t keptElsewhere);
    // The page before; none before the first. Throws where memory runs out
    // for the shown page's runs, with nothing changed, or for the history
    // of the page that comes to follow a canvas grown since it was shown:
    // that page is then on the canvas whole, and its history, of another
    // size, starts afresh at its next action.
    PageTurn Previous(PixelView canvas, ActionPainter& painter);

    // Page `index` (from 0) shows, as a page found again by what lies
    // beneath it; false, with nothing changed, where it shows already or
    // there is none. Throws as Previous does.
    bool ShowPage(PixelView canvas, ActionPainter& painter, size_t index);

    // What the stowed pages hold, the shown one too while the set is aside.
    size_t KeptBytes() const;

private:
    void TurnTo(PixelView canvas, ActionPainter& painter, size_t index);

    Background background_;
    size_t patchBudgetFloor_;
    // A new page leaves the others where they are: a history is never
    // moved, nor copied with its pictures.
    std::deque<History> pages_;
    size_t shown_ = 0;
};

// The pages of the three views, the set of the view shown on the canvas
// and the others aside. A board change is a turn between views, not an
// action: each view's pages stay as they were left, and undo acts on the
// page shown.
class ViewPages {
public:
    explicit ViewPages(size_t patchBudgetFloor = History::kPatchBudgetFloor);

    BoardView View() const { return view_; }
    PageSet& Shown() { return Of(view_); }
    const PageSet& Shown() const { return Of(view_); }
    History& ShownPage() { return Shown().Shown(); }
    const History& ShownPage() const { return Shown().Shown(); }
    PageSet& Of(BoardView view) { return sets_[static_cast<size_t>(view)]; }
    const PageSet& Of(BoardView view) const { return sets_[static_cast<size_t>(view)]; }

    // The view shown goes aside and `view` comes onto the canvas with the
    // page it showed; nothing when it shows already. Throws as Previous
    // does.
    void ShowView(PixelView canvas, ActionPainter& painter, BoardView view);

    // Turns the shown view's pages. `keptOutside`: what sets kept beyond
    // these three hold.
    PageTurn Next(PixelView canvas, ActionPainter& painter, size_t keptOutside = 0);
    PageTurn Previous(PixelView canvas, ActionPainter& painter);
    PageTurn Add(PixelView canvas, ActionPainter& painter, size_t keptOutside = 0);

    // The desktop's set and `aside`, a set not on any canvas, change
    // places: `aside` becomes the desktop's pages, on the canvas if the
    // desktop shows, and the desktop's go aside into it. Throws as
    // Previous does.
    void ExchangeDesktop(PixelView canvas, ActionPainter& painter, PageSet& aside);

    // What the pages kept aside hold, in all three sets.
    size_t KeptBytes() const;

    // Nothing was done here: each view holds its one first page, with no
    // step back or forward.
    bool Untouched() const;

private:
    size_t KeptBesidesShown(size_t keptOutside) const;

    std::array<PageSet, 3> sets_;
    BoardView view_ = BoardView::Desktop;
};
