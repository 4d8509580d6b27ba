// Plain dialogs standing in for the program's windows where the keys tell
// them apart: the overlay is owned by none, the toolbar is known by its
// handle, the settings dialog is owned by the toolbar.
#pragma once

#include <windows.h>

#include "state/app_state.h"

struct StandInWindows {
    StandInWindows()
        : overlay(Dialog(nullptr)), toolbar(Dialog(overlay)), settings(Dialog(toolbar)) {
        gApp.toolbar = toolbar;
    }
    // The owned ones go with their owner.
    ~StandInWindows() {
        DestroyWindow(overlay);
        gApp.toolbar = nullptr;
    }
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    static HWND Dialog(HWND owner) {
        return CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 200, 100, owner, nullptr, nullptr,
                               nullptr);
    }

    // A control in a stand-in, where keys and focus go.
    static HWND Control(HWND dialog, const char* windowClass, int id, int x = 0) {
        return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 0, 50, 20,
                               dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }

    HWND overlay;
    HWND toolbar;
    HWND settings;
};
