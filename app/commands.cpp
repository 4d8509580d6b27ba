// The one runner behind every button, key and menu item.
#include <windows.h>
#include <mmsystem.h>

#include <optional>

#include "base/guarded.h"
#include "capture/capture.h"
#include "capture/clipboard.h"
#include "capture/pictures.h"
#include "drawing/palette.h"
#include "overlay/actions.h"
#include "overlay/commands.h"
#include "overlay/lesson_files.h"
#include "overlay/pass_through.h"
#include "overlay/pointer_input.h"
#include "res/resource.h"
#include "settings/settings_dialog.h"
#include "state/app_state.h"
#include "state/run_command.h"
#include "toolbar/menu.h"
#include "toolbar/toolbar.h"

namespace {

void PlayClick(Click click) {
    if (click == Click::None) {
        return;
    }
    PlaySoundA(MAKEINTRESOURCEA(IDR_CLICK_SOUND), GetModuleHandleA(nullptr),
               click == Click::Wait ? SND_RESOURCE : SND_RESOURCE | SND_ASYNC);
}

std::optional<POINT> MenuPoint(const CommandRequest& request) {
    if (!request.atPoint) {
        return std::nullopt;
    }
    return POINT{request.x, request.y};
}

// A command that changes the canvas or the tool ends the contacts' step
// first, as it ends a mouse stroke: what they drew so far is the step the
// command acts on or follows, and they draw nothing more until they lift.
bool EndsContactsStep(Command command) {
    switch (command) {
        case Command::Clear:
        case Command::NextTool:
        case Command::Undo:
        case Command::Redo:
        case Command::Eraser:
        case Command::WhiteBoard:
        case Command::BlackBoard:
        case Command::EraseAll:
        case Command::PreviousPage:
        case Command::NextPage:
        case Command::NewPage:
            return true;
        default:
            return false;
    }
}

void Carry(const CommandTarget& target, const CommandRequest& request) {
    HWND overlay = target.overlay;
    HWND toolbar = target.toolbar;
    switch (request.command) {
        case Command::Clear:
            ClearAndHideOverlay(overlay);
            break;
        case Command::NextColour:
            gApp.colourIndex = NextColourIndex(gApp.colourIndex);
            break;
        case Command::ChooseColour:
            if (request.colourIndex >= 0 && request.colourIndex < kPaletteSize) {
                gApp.colourIndex = request.colourIndex;
            }
            break;
        case Command::NextTool:
            NextToolOrShowOverlay(overlay);
            break;
        case Command::Capture:
            SaveCapture(toolbar);
            break;
        case Command::Settings:
            ShowSettingsDialog(toolbar);
            break;
        case Command::Exit:
            SaveCaptureWhenOn("quitsave", toolbar);
            EndDialog(overlay, 0);
            break;
        case Command::Undo:
            UndoOnOverlay(overlay);
            break;
        case Command::Redo:
            RedoOnOverlay(overlay);
            break;
        case Command::Eraser:
            ToggleEraser(overlay);
            break;
        case Command::WhiteBoard:
            SwitchBoard(overlay, Board::White);
            break;
        case Command::BlackBoard:
            SwitchBoard(overlay, Board::Black);
            break;
        case Command::EraseAll:
            EraseAllOnOverlay(overlay);
            break;
        case Command::PassThrough:
            SetPassThrough(overlay, !PassThroughIsOn());
            break;
        case Command::CopyToClipboard:
            CopyScreenToClipboard(toolbar);
            break;
        case Command::PreviousPage:
            TurnPage(overlay, PageRequest::Previous, {request.virtualKey, request.keyLParam});
            break;
        case Command::NextPage:
            TurnPage(overlay, request.repeat ? PageRequest::NextThere : PageRequest::Next,
                     {request.virtualKey, request.keyLParam});
            break;
        case Command::NewPage:
            TurnPage(overlay, PageRequest::New);
            break;
        case Command::Laser:
            ToggleLaser(overlay);
            break;
        case Command::DrawOrWork:
            SwitchDrawingAndDesktop(overlay);
            break;
        case Command::OpenMenu:
            if (toolbar) {
                OpenToolbarMenu(toolbar, MenuPoint(request));
            }
            break;
        case Command::RestoreLastLesson:
            BringBackLastLesson(overlay);
            break;
        case Command::SaveLesson:
            SaveLessonWithDialog(toolbar ? toolbar : overlay);
            break;
        case Command::OpenLesson:
            OpenLessonWithDialog(toolbar ? toolbar : overlay, overlay);
            break;
        case Command::ExportPictures:
            ExportPictures(toolbar);
            break;
        case Command::None:
            break;
    }
}

}  // namespace

void RunCommand(const CommandTarget& target, const CommandRequest& request) {
    PlayClick(InfoOf(request.command).click);
    RunGuarded([&] {
        if (EndsContactsStep(request.command)) {
            EndContactsStep(target.overlay);
        }
        Carry(target, request);
    });
    // The faces show the tool and the colour; a command may have changed
    // either, and a stale face would lie.
    ShowToolbarState(target.toolbar);
}
