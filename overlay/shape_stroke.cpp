#include "overlay/shape_stroke.h"

#include <optional>

#include "state/app_state.h"
#include "overlay/canvas.h"
#include "drawing/shapes.h"
#include "overlay/actions.h"
#include "overlay/pens.h"

namespace {

// The queue's state, as of the press that was just taken from it, knows a
// Tab pressed while this thread had the keyboard; the live state knows one
// pressed while another program had it, before the press activated the
// overlay.
bool TabHeld() {
    return (GetKeyState(VK_TAB) & 0x8000) != 0 || (GetAsyncKeyState(VK_TAB) & 0x8000) != 0;
}

}  // namespace

bool OpenShapeForKeys(WPARAM keyFlags, POINT at) {
    // The press's own flags tell Shift and Ctrl as they were when it happened.
    std::optional<ShapeKind> kind =
        ShapeForKeys((keyFlags & MK_SHIFT) != 0, (keyFlags & MK_CONTROL) != 0, TabHeld());
    if (!kind) {
        return false;
    }
    OpenShapeAction(*kind, at, StrokePenFor(gApp.toolMode, gApp.colourIndex, gApp.dpi));
    return true;
}

bool ShapeKeysHeld() {
    return ShapeForKeys((GetKeyState(VK_SHIFT) & 0x8000) != 0,
                        (GetKeyState(VK_CONTROL) & 0x8000) != 0, TabHeld())
        .has_value();
}

void DragShapeToCursor(HWND overlay, POINT cursor) {
    // Only the old figure's place and the new one's go to the window
    // manager, so a move costs what the figure covers.
    PresentCanvasRect(overlay, DragShapeAction(cursor));
}
