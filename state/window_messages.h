// What one window of the program tells another, so that neither includes
// the other.
#pragma once

#include <windows.h>

// To the toolbar: the primary screen's scale changed to the DPI in wParam,
// which gApp.dpi already holds. The toolbar lays itself out anew, comes
// back to its resting place and slides out again once the pointer is away.
constexpr UINT kToolbarFollowDpi = WM_APP + 0x20;

// To the overlay, sent: the laser goes at once, so that a grab of the
// screen about to be made holds no laser ink.
constexpr UINT kLeaveLaserOut = WM_APP + 0x21;
