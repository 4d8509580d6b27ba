// Plain dialogs standing in for the program's windows where the keys tell
// them apart by ownership: the overlay is owned by none, the toolbar by the
// overlay, the settings dialog by the toolbar.
#pragma once

#include <windows.h>

struct StandInWindows {
    StandInWindows()
        : overlay(Dialog(nullptr)), toolbar(Dialog(overlay)), settings(Dialog(toolbar)) {}
    // The owned ones go with their owner.
    ~StandInWindows() { DestroyWindow(overlay); }
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    static HWND Dialog(HWND owner) {
        return CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 200, 100, owner, nullptr, nullptr,
                               nullptr);
    }

    HWND overlay;
    HWND toolbar;
    HWND settings;
};
