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

// The window and its children take no text, so they get no input context:
// with a Chinese input method on, letters then arrive as keys instead of
// going into a composition, and a Shift held to draw a line no longer
// switches the input method's language.
void TakeKeysWithoutInputMethod(HWND window);
