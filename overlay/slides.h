// Ink that follows the slides beneath: the desktop view shows the pages of
// the window beneath, a page key turns the ink and then the slide, and a
// slide changed without us (a click passed through, a show's timer) finds
// its own page again by what lay beneath each page when it was last shown.
#pragma once

#include <windows.h>

#include <cstdint>

#include "overlay/actions.h"

// A desktop page is being left (its page turns, the pointer starts passing
// through, the overlay hides, a board comes): what lies beneath it now is
// kept with it. Nothing on a board, while the pointer passes through, with
// the overlay hidden, or where no grab can see beneath the overlay.
void KeepWhatLiesBeneath(HWND overlay);

// Drawing is back on the desktop (the pointer stops passing through, the
// overlay shows, the desktop view comes back): the desktop view takes the
// pages of the window beneath, and of them the one drawn over what lies
// beneath now, or a new blank one where none was. Where no grab can see
// beneath the overlay, the page shown stays.
void FollowSlidesBeneath(HWND overlay);

// The key that asked for a turn, as the keyboard gave it; none (0) from
// the menu.
struct PageKey {
    unsigned virtualKey = 0;
    uint32_t lParam = 0;
};

// On the desktop view, the ink's page turns as asked and, where it turned,
// the key goes on to the window beneath, in that order: a second press
// that comes before the program has turned its slide finds the ink turned
// already. The menu's next and previous send Page Down and Page Up as a
// remote does. Elsewhere only the page turns. Shows the page number.
void TurnPageAndSlide(HWND overlay, PageRequest request, const PageKey& key);
