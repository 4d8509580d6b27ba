#include "overlay/strokes.h"

#include <optional>

#include "state/app_state.h"
#include "capture/capture.h"
#include "overlay/canvas.h"
#include "drawing/dirty_rect.h"
#include "overlay/eraser_cursor.h"
#include "overlay/laser.h"
#include "overlay/paint.h"
#include "overlay/shape_stroke.h"
#include "overlay/actions.h"
#include "overlay/pens.h"
#include "overlay/pointer_input.h"

namespace {

// The message's point is in client coordinates of whatever window the
// message was meant for; the cursor position is in screen pixels, which
// are canvas pixels since the overlay starts at the screen origin. A
// message made of a touch or a pen carries the platform's prediction: the
// contact's real place is taken where the platform tells it.
POINT CursorPosition() {
    if (std::optional<POINT> unpredicted = UnpredictedPromotedPoint()) {
        return *unpredicted;
    }
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point;
}

// The move's own key flags tell the button state when the move happened,
// already mapped for swapped buttons. The live state would be ahead of the
// queue: a quick stroke's last moves would see the button up and be lost.
bool PrimaryButtonHeld(WPARAM keyFlags) {
    return (keyFlags & MK_LBUTTON) != 0;
}

}  // namespace

// The cursor is set where the platform asks for one, before every move and
// press over the overlay; left to the default processing, the dialog's arrow
// would come back before each move and the move would have to set the tool's
// cursor again.
INT_PTR OnOverlaySetCursor(HWND overlay, LPARAM hitAndMessage) {
    if (LOWORD(hitAndMessage) != HTCLIENT) {
        return 0;
    }
    if (gApp.toolMode == ToolMode::Eraser) {
        SetCursor(EraserCursor());
        SetWindowLongPtrA(overlay, DWLP_MSGRESULT, TRUE);
        return 1;
    }
    size_t tool = size_t(gApp.toolMode) - 1;
    HCURSOR& cursor = gApp.toolCursors[tool];
    if (!cursor) {
        cursor =
            LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ToolCursorId(gApp.toolMode)));
    }
    SetCursor(cursor);
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, TRUE);
    return 1;
}

// A touch or a pen that the pointer or touch path has drawn comes again as
// mouse input: it must not draw twice.
INT_PTR OnOverlayMouseMove(HWND overlay, WPARAM keyFlags) {
    if (!gApp.drawing || IsPromotedFromDrawnContact()) {
        return 0;
    }
    // A release outside the overlay never reaches it; without this the
    // next moves would draw with no button held.
    if (!PrimaryButtonHeld(keyFlags)) {
        if (gApp.laser.mouseStroke) {
            OnOverlayButtonUp();
            return 0;
        }
        gApp.drawing = false;
        gApp.erasing = false;
        CloseStrokeAction();
        return 0;
    }
    POINT current = CursorPosition();
    if (gApp.laser.mouseStroke) {
        LaserSegment(overlay, gApp.lastPoint, current,
                     StrokePenFor(ToolMode::Laser, gApp.colourIndex, gApp.dpi));
        gApp.lastPoint = current;
        return 0;
    }
    if (gApp.erasing) {
        CanvasRect changed = ExtendEraseAction(current);
        gApp.lastPoint = current;
        PresentCanvasRect(overlay, changed);
        return 0;
    }
    if (gApp.drawingShape) {
        DragShapeToCursor(overlay, current);
        return 0;
    }
    StrokePen stroke = StrokePenFor(gApp.toolMode, gApp.colourIndex, gApp.dpi);
    // Nothing beyond a screen smaller than the canvas: the ink kept there
    // stays as it was until the screen grows back.
    std::optional<RECT> cut = ShownCut();
    DrawStrokeSegment(gApp.canvas, current, gApp.lastPoint, stroke, cut ? &*cut : nullptr);
    ExtendStrokeAction(current, stroke);
    // Only what the segment can have changed goes to the window manager, so
    // a move costs what the stroke covers, not what the screen holds.
    CanvasRect changed =
        SegmentDirtyRect({current.x, current.y}, {gApp.lastPoint.x, gApp.lastPoint.y}, stroke.width,
                         gApp.canvas.width, gApp.canvas.height);
    gApp.lastPoint = current;
    PresentCanvasRect(overlay, changed);
    return 0;
}

INT_PTR OnOverlayButtonDown(HWND overlay, WPARAM keyFlags) {
    if (IsPromotedFromDrawnContact()) {
        return 1;
    }
    gApp.drawing = true;
    gApp.lastPoint = CursorPosition();
    // The laser's stroke goes to its own layer, never to the history, and
    // takes no shapes; the press shows at once as a dot.
    if (gApp.toolMode == ToolMode::Laser) {
        gApp.erasing = false;
        gApp.drawingShape = false;
        gApp.laser.mouseStroke = true;
        BeginLaserStroke(overlay, kMouseLaserStroke);
        LaserSegment(overlay, gApp.lastPoint, gApp.lastPoint,
                     StrokePenFor(ToolMode::Laser, gApp.colourIndex, gApp.dpi));
        return 1;
    }
    // The eraser takes no shapes: keys held at its press change nothing.
    gApp.erasing = gApp.toolMode == ToolMode::Eraser;
    if (gApp.erasing) {
        gApp.drawingShape = false;
        int tip = Scaled(ToolFor(ToolMode::Eraser).width, gApp.dpi);
        PresentCanvasRect(overlay, OpenEraseAction(gApp.lastPoint, tip));
        return 1;
    }
    gApp.drawingShape = OpenShapeForKeys(keyFlags, gApp.lastPoint);
    if (!gApp.drawingShape) {
        OpenStrokeAction(gApp.lastPoint);
    }
    return 1;
}

INT_PTR OnOverlayButtonUp() {
    if (IsPromotedFromDrawnContact()) {
        return 1;
    }
    // No stroke for the capture after every fifth: the laser is no ink.
    if (gApp.laser.mouseStroke) {
        gApp.laser.mouseStroke = false;
        gApp.drawing = false;
        if (HWND overlay = gApp.laser.shownOn) {
            LaserSegment(overlay, gApp.lastPoint, gApp.lastPoint,
                         StrokePenFor(ToolMode::Laser, gApp.colourIndex, gApp.dpi));
            EndLaserStroke(overlay, kMouseLaserStroke);
        }
        return 1;
    }
    CloseStrokeAction();
    CountStrokeForCapture();
    gApp.drawing = false;
    gApp.erasing = false;
    return 1;
}
