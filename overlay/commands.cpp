#include "overlay/commands.h"

#include "state/app_state.h"
#include "capture/capture.h"
#include "overlay/canvas.h"
#include "overlay/laser.h"
#include "overlay/pass_through.h"
#include "overlay/actions.h"
#include "overlay/page_number.h"
#include "drawing/page_text.h"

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
    SaveCaptureWhenOn("quitsave", gApp.toolbar);
}

// The eraser and the boards are for the pointer on the overlay, and an
// opaque board would hide the program that the clicks reach.
void EndPassThrough(HWND overlay) {
    if (PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    }
}

BoardView ViewOf(Board board) {
    return board == Board::White ? BoardView::WhiteBoard : BoardView::BlackBoard;
}

}  // namespace

bool EraserIsTool() {
    return gApp.toolMode == ToolMode::Eraser;
}

bool LaserIsTool() {
    return gApp.toolMode == ToolMode::Laser;
}

std::optional<Board> ShownBoard() {
    switch (gApp.pages.View()) {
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
        EndPassThrough(overlay);
        if (!LaserIsTool()) {
            gApp.toolBeforeEraser = gApp.toolMode;
        }
        gApp.toolMode = ToolMode::Eraser;
    }
}

// As the eraser: the tool it replaced is kept through either of them.
void ToggleLaser(HWND overlay) {
    ShowHiddenOverlay(overlay);
    if (LaserIsTool()) {
        gApp.toolMode = gApp.toolBeforeEraser;
    } else {
        EndPassThrough(overlay);
        if (!EraserIsTool()) {
            gApp.toolBeforeEraser = gApp.toolMode;
        }
        gApp.toolMode = ToolMode::Laser;
    }
}

// The key came from another program's window, so the system lets us take
// the foreground: drawing comes back in front of it.
void SwitchDrawingAndDesktop(HWND overlay) {
    if (IsWindowVisible(overlay) && !PassThroughIsOn()) {
        if (std::optional<Board> board = ShownBoard()) {
            SwitchBoard(overlay, *board);
        }
        SetPassThrough(overlay, true);
        return;
    }
    if (!IsWindowVisible(overlay)) {
        ShowWindow(overlay, SW_SHOW);
    }
    if (PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    }
    SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (gApp.toolbar) {
        SetWindowPos(gApp.toolbar, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetForegroundWindow(overlay);
}

// From the eraser it goes back without advancing: the face showed the
// eraser, and the user asked for it to go.
void NextToolOrShowOverlay(HWND overlay) {
    if (PassThroughIsOn()) {
        SetPassThrough(overlay, false);
    } else if (IsWindowVisible(overlay)) {
        gApp.toolMode =
            EraserIsTool() || LaserIsTool() ? gApp.toolBeforeEraser : NextTool(gApp.toolMode);
    } else {
        ShowWindow(overlay, SW_SHOW);
    }
}

// On a board the page shown is erased to the board and the desktop's pages
// come back, as they were left, for the overlay to hide: the clear acts on
// the page shown only, and a board shown ends.
void ClearAndHideOverlay(HWND overlay) {
    LeaveLaserOut(overlay);
    CaptureBeforeInkGoes();
    KeepWhatLiesBeneath(overlay);
    if (gApp.pages.View() == BoardView::Desktop) {
        ClearCanvasAsAction();
    } else {
        EraseAllAsAction();
        ShowViewAsAction(BoardView::Desktop);
    }
    PresentCanvas(overlay);
    ShowWindow(overlay, SW_HIDE);
    EndPassThrough(overlay);
}

// One whole present: a board covers the screen.
void SwitchBoard(HWND overlay, Board board) {
    LeaveLaserOut(overlay);
    ShowHiddenOverlay(overlay);
    CaptureBeforeInkGoes();
    BoardView view = ViewAfterBoardKey(gApp.pages.View(), ViewOf(board));
    if (view != BoardView::Desktop) {
        EndPassThrough(overlay);
    }
    KeepWhatLiesBeneath(overlay);
    if (ShowViewAsAction(view) == PageTurn::Turned) {
        PresentCanvas(overlay);
        FollowSlidesBeneath(overlay);
    }
}

void EraseAllOnOverlay(HWND overlay) {
    ShowHiddenOverlay(overlay);
    CaptureBeforeInkGoes();
    EraseAllAsAction();
    PresentCanvas(overlay);
}

// Previous on the first page turns nothing, and the number says where the
// user is.
void TurnPage(HWND overlay, PageRequest request, const PageKey& key) {
    ShowHiddenOverlay(overlay);
    TurnPageAndSlide(overlay, request, key);
}
