#include "overlay/views.h"

#include "app/app_state.h"
#include "capture/capture.h"
#include "overlay/canvas.h"
#include "overlay/pass_through.h"
#include "overlay/undo.h"
#include "res/resource.h"
#include "settings/config.h"

namespace {

// As the tool button and Ctrl+Z do: no command changes a drawing the user
// cannot see.
void ShowHiddenOverlay(HWND overlay) {
    if (!IsWindowVisible(overlay)) {
        ShowWindow(overlay, SW_SHOW);
    }
}

// As the clear does when the setting asks for it: the ink about to go is
// saved first, with the toolbar out of the picture.
void CaptureBeforeInkGoes() {
    if (SettingIsOn("quitsave")) {
        SaveCapture(gApp.toolbar);
    }
}

BoardView ViewOf(Board board) {
    return board == Board::White ? BoardView::WhiteBoard : BoardView::BlackBoard;
}

}  // namespace

bool EraserIsTool() {
    return gApp.toolMode == ToolMode::Eraser;
}

std::optional<Board> ShownBoard() {
    switch (gApp.history.CurrentView()) {
        case BoardView::WhiteBoard:
            return Board::White;
        case BoardView::BlackBoard:
            return Board::Black;
        case BoardView::Desktop:
            break;
    }
    return std::nullopt;
}

void ToggleEraser(HWND overlay) {
    ShowHiddenOverlay(overlay);
    if (EraserIsTool()) {
        gApp.toolMode = gApp.toolBeforeEraser;
    } else {
        gApp.toolBeforeEraser = gApp.toolMode;
        gApp.toolMode = ToolMode::Eraser;
    }
    if (gApp.toolbar) {
        InvalidateRect(GetDlgItem(gApp.toolbar, IDC_BTN_TOOL), nullptr, TRUE);
    }
}

// One fill and one whole present: a board covers the screen.
void SwitchBoard(HWND overlay, Board board) {
    ShowHiddenOverlay(overlay);
    CaptureBeforeInkGoes();
    BoardView view = ViewAfterBoardKey(gApp.history.CurrentView(), ViewOf(board));
    // Clicks must reach a board, not the windows it hides. Leaving the
    // pass-through moves the overlay in the window stack, which costs as
    // much as a small segment's present: only a board over it does so.
    if (view != BoardView::Desktop && PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    }
    ChangeViewAsAction(view);
    PresentCanvas(overlay);
}

void EraseAllOnOverlay(HWND overlay) {
    ShowHiddenOverlay(overlay);
    CaptureBeforeInkGoes();
    EraseAllAsAction();
    PresentCanvas(overlay);
}
