#include "toolbar/commands.h"

#include <mmsystem.h>

#include "app/app_state.h"
#include "capture/capture.h"
#include "overlay/canvas.h"
#include "overlay/pass_through.h"
#include "overlay/undo.h"
#include "res/resource.h"
#include "settings/settings_dialog.h"

namespace {

HWND Overlay(HWND toolbar) {
    return GetWindow(toolbar, GW_OWNER);
}

// The face shows state; repaint it so it never shows a stale one.
void RepaintFace(HWND toolbar, int buttonId) {
    InvalidateRect(GetDlgItem(toolbar, buttonId), nullptr, TRUE);
}

void OpenSettings(HWND toolbar) {
    // Created wide, its Chinese texts go from the template to the window
    // as they are: an ANSI dialog takes them through the code page, and
    // one without Chinese shows question marks.
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), toolbar,
                    SettingsProc, 0);
}

// Where the pointer passes through, as where the overlay is hidden, the
// button only brings drawing back. From the eraser it goes back to the tool
// the eraser replaced, without advancing: the face showed the eraser, and
// the user asked for it to go.
void NextToolOrShowOverlay(HWND toolbar) {
    HWND overlay = Overlay(toolbar);
    if (PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    } else if (IsWindowVisible(overlay)) {
        gApp.toolMode =
            gApp.toolMode == ToolMode::Eraser ? gApp.toolBeforeEraser : NextTool(gApp.toolMode);
    } else {
        ShowWindow(overlay, SW_SHOW);
    }
    RepaintFace(toolbar, IDC_BTN_TOOL);
}

void NextColour(HWND toolbar) {
    ChooseColour(toolbar, NextColourIndex(gApp.colourIndex));
}

void ClearAndHide(HWND toolbar) {
    SaveCaptureWhenOn("quitsave", toolbar);
    HWND overlay = Overlay(toolbar);
    ClearCanvasAsAction();
    PresentCanvas(overlay);
    ShowWindow(overlay, SW_HIDE);
    if (PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    }
}

void Exit(HWND toolbar) {
    SaveCaptureWhenOn("quitsave", toolbar);
    EndDialog(Overlay(toolbar), 0);
}

}  // namespace

void ChooseColour(HWND toolbar, int colourIndex) {
    gApp.colourIndex = colourIndex;
    RepaintFace(toolbar, IDC_BTN_COLOUR);
}

void PlayClickSound(bool wait) {
    PlaySoundA(MAKEINTRESOURCEA(IDR_CLICK_SOUND), GetModuleHandleA(nullptr),
               wait ? SND_RESOURCE : SND_RESOURCE | SND_ASYNC);
}

INT_PTR OnToolbarCommand(HWND toolbar, WORD command) {
    switch (command) {
        case IDC_BTN_SETTINGS:
            PlayClickSound(false);
            OpenSettings(toolbar);
            break;
        case IDC_BTN_CAPTURE:
            PlayClickSound(false);
            SaveCapture(toolbar);
            break;
        case IDC_BTN_TOOL:
            PlayClickSound(false);
            NextToolOrShowOverlay(toolbar);
            break;
        case IDC_BTN_COLOUR:
            PlayClickSound(false);
            NextColour(toolbar);
            break;
        case IDC_BTN_CLEAR:
            PlayClickSound(false);
            ClearAndHide(toolbar);
            break;
        case IDCANCEL:
            PlayClickSound(true);
            Exit(toolbar);
            break;
    }
    return 0;
}
