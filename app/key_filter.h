// The keys of the one table (app/keys.h) on the overlay and the toolbar.
#pragma once

#include <windows.h>

// Sees every key of the overlay and the toolbar in the dialog loop before
// the dialog manager takes keys for its own use, and runs the command the
// table names, for as long as the object lives on this thread. Tab, held
// there to draw an ellipse, is kept from the dialog manager, which would
// move the focus.
class KeyFilter {
public:
    KeyFilter();
    ~KeyFilter();
    KeyFilter(const KeyFilter&) = delete;
    KeyFilter& operator=(const KeyFilter&) = delete;

private:
    HHOOK hook_;
};
