#include "overlay/actions.h"

#include <algorithm>
#include <optional>

#include "base/guarded.h"
#include "state/app_state.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"

namespace {

POINT ToPoint(CanvasPoint point) {
    return {point.x, point.y};
}

// The clip for drawing on the canvas's top-left `width` x `height` pixels:
// none when that is the whole canvas, so that the calls are exactly those
// of a drawing that knew no clip.
std::optional<RECT> CutTo(int width, int height) {
    if (width < gApp.canvas.width || height < gApp.canvas.height) {
        return RECT{0, 0, width, height};
    }
    return std::nullopt;
}

class CanvasPainter final : public ActionPainter {
public:
    void Paint(const Action& action) override {
        const Canvas& canvas = gApp.canvas;
        // The part shown when the action was first drawn, on a canvas that
        // may have grown since: the replay draws just what the first
        // drawing did.
        std::optional<RECT> clip = CutTo(action.clipWidth, action.clipHeight);
        const RECT* cut = clip ? &*clip : nullptr;
        if (action.kind == ActionKind::Clear) {
            ClearCanvas(canvas, cut);
            return;
        }
        if (action.kind == ActionKind::Shape) {
            DrawShape(canvas, action.shape, ToPoint(action.steps.front().at),
                      ToPoint(action.steps.back().at), action.steps.back().pen, cut);
            return;
        }
        for (size_t i = 1; i < action.steps.size(); ++i) {
            DrawStrokeSegment(canvas, ToPoint(action.steps[i].at), ToPoint(action.steps[i - 1].at),
                              action.steps[i].pen, cut);
        }
    }
};

PixelView CanvasView() {
    const Canvas& canvas = gApp.canvas;
    return {static_cast<uint32_t*>(canvas.bits), canvas.width, canvas.height, canvas.shownWidth,
            canvas.shownHeight};
}

// Should memory run out in the history, it is given up and the drawing
// stays as it is.
void DropHistory() {
    History& page = gApp.pages.ShownPage();
    page = History(History::kPatchBudgetFloor, page.CurrentBackground());
}

// Runs a step of the history, which allocates, and tells whether it ran to
// its end.
template <typename Step>
bool Guarded(Step step) {
    return gApp.canvas.bits && RunGuarded(step, DropHistory);
}

void Show(HWND overlay, const std::optional<CanvasRect>& changed) {
    if (changed) {
        PresentCanvasRect(overlay, *changed);
    }
}

// Shows a hidden overlay first, then takes a step back or forward and shows
// what changed.
template <typename Step>
void StepOnOverlay(HWND overlay, Step step) {
    if (!IsWindowVisible(overlay)) {
        ShowWindow(overlay, SW_SHOW);
    }
    gApp.drawing = false;
    CanvasPainter painter;
    std::optional<CanvasRect> changed;
    if (Guarded([&] { changed = step(painter); })) {
        Show(overlay, changed);
        return;
    }
    // A replay that gave up half-way has left the canvas between two states,
    // in parts the step would not have named: the whole canvas goes to the
    // screen, so the screen shows what the canvas holds.
    PresentCanvas(overlay);
}

}  // namespace

std::optional<RECT> ShownCut() {
    return CutTo(gApp.canvas.shownWidth, gApp.canvas.shownHeight);
}

void OpenStrokeAction(POINT at) {
    CanvasPainter painter;
    Guarded([&] { gApp.pages.ShownPage().OpenStroke(CanvasView(), painter, {at.x, at.y}); });
}

void ExtendStrokeAction(POINT to, const StrokePen& pen) {
    Guarded([&] { gApp.pages.ShownPage().ExtendStroke({to.x, to.y}, pen); });
}

void CloseStrokeAction() {
    CanvasPainter painter;
    Guarded([&] { gApp.pages.ShownPage().CloseStroke(CanvasView(), painter); });
}

void OpenShapeAction(ShapeKind kind, POINT at, const StrokePen& pen) {
    CanvasPainter painter;
    Guarded([&] {
        gApp.pages.ShownPage().OpenShape(CanvasView(), painter, kind, {at.x, at.y}, pen);
    });
}

CanvasRect DragShapeAction(POINT to) {
    CanvasPainter painter;
    CanvasRect changed = {};
    Guarded([&] {
        changed = gApp.pages.ShownPage().DragShape(CanvasView(), painter, {to.x, to.y});
    });
    return changed;
}

CanvasRect OpenEraseAction(POINT at, int tipWidth) {
    CanvasPainter painter;
    CanvasRect changed = {};
    Guarded([&] {
        changed = gApp.pages.ShownPage().OpenErase(CanvasView(), painter, {at.x, at.y}, tipWidth);
    });
    return changed;
}

CanvasRect ExtendEraseAction(POINT to) {
    CanvasRect changed = {};
    Guarded([&] { changed = gApp.pages.ShownPage().ExtendErase(CanvasView(), {to.x, to.y}); });
    return changed;
}

void OpenInkAction() {
    CanvasPainter painter;
    Guarded([&] { gApp.pages.ShownPage().OpenInk(CanvasView(), painter); });
}

// Without a history the ink is still drawn, as a stroke's is, and like it
// only where the screen shows.
CanvasRect InkSegmentAction(uint32_t contact, POINT from, POINT to, const StrokePen& pen) {
    CanvasPainter painter;
    CanvasRect changed = {};
    if (!Guarded([&] {
            changed = gApp.pages.ShownPage().InkSegment(CanvasView(), painter, contact,
                                                        {from.x, from.y}, {to.x, to.y}, pen);
        })) {
        std::optional<RECT> cut = ShownCut();
        DrawStrokeSegment(gApp.canvas, to, from, pen, cut ? &*cut : nullptr);
        changed = SegmentDirtyRect({to.x, to.y}, {from.x, from.y}, pen.width,
                                   gApp.canvas.shownWidth, gApp.canvas.shownHeight);
    }
    return changed;
}

CanvasRect InkEraseAction(uint32_t contact, POINT from, POINT to, int disc) {
    CanvasPainter painter;
    CanvasRect changed = {};
    if (!Guarded([&] {
            changed = gApp.pages.ShownPage().InkErase(CanvasView(), painter, contact,
                                                      {from.x, from.y}, {to.x, to.y}, disc);
        }) &&
        gApp.canvas.bits) {
        const Canvas& canvas = gApp.canvas;
        changed = EraseSegment(static_cast<uint32_t*>(canvas.bits), canvas.width, canvas.height,
                               {from.x, from.y}, {to.x, to.y}, disc,
                               gApp.pages.ShownPage().CurrentBackground().pixel, canvas.shownWidth,
                               canvas.shownHeight);
    }
    return changed;
}

CanvasRect TakeBackContactAction(uint32_t contact) {
    CanvasPainter painter;
    CanvasRect changed = {};
    Guarded(
        [&] { changed = gApp.pages.ShownPage().TakeBackContact(CanvasView(), painter, contact); });
    return changed;
}

// A page that could not leave whole stays: nothing has changed then, and
// the history is kept.
PageTurn ShowViewAsAction(BoardView view) {
    gApp.drawing = false;
    CanvasPainter painter;
    if (!gApp.canvas.bits ||
        !RunGuarded([&] { gApp.pages.ShowView(CanvasView(), painter, view); })) {
        return PageTurn::OutOfMemory;
    }
    return PageTurn::Turned;
}

PageTurn TurnPageAsAction(PageRequest request) {
    gApp.drawing = false;
    CanvasPainter painter;
    PageTurn turn = PageTurn::OutOfMemory;
    if (!gApp.canvas.bits) {
        return turn;
    }
    RunGuarded([&] {
        switch (request) {
            case PageRequest::Next:
                turn = gApp.pages.Next(CanvasView(), painter);
                break;
            case PageRequest::NextThere:
                if (gApp.pages.Shown().ShownIndex() + 1 < gApp.pages.Shown().Count()) {
                    turn = gApp.pages.Next(CanvasView(), painter);
                } else {
                    gApp.pages.ShownPage().CloseStroke(CanvasView(), painter);
                    turn = PageTurn::AtLast;
                }
                break;
            case PageRequest::Previous:
                turn = gApp.pages.Previous(CanvasView(), painter);
                break;
            case PageRequest::New:
                turn = gApp.pages.Add(CanvasView(), painter);
                break;
        }
    });
    return turn;
}

void EraseAllAsAction() {
    gApp.drawing = false;
    CanvasPainter painter;
    Guarded([&] { gApp.pages.ShownPage().EraseAll(CanvasView(), painter); });
}

void ClearCanvasAsAction() {
    // The stroke ends with the clear, or its later segments would be drawn
    // outside any action.
    gApp.drawing = false;
    CanvasPainter painter;
    // Without a history the clear is still owed to the user; clearing twice
    // gives what clearing once does.
    if (!Guarded([&] { gApp.pages.ShownPage().Clear(CanvasView(), painter); })) {
        ClearCanvas(gApp.canvas, nullptr);
    }
}

void UndoOnOverlay(HWND overlay) {
    StepOnOverlay(overlay, [](ActionPainter& painter) {
        return gApp.pages.ShownPage().Undo(CanvasView(), painter);
    });
}

void RedoOnOverlay(HWND overlay) {
    StepOnOverlay(overlay, [](ActionPainter& painter) {
        return gApp.pages.ShownPage().Redo(CanvasView(), painter);
    });
}

// A smaller screen (a projector duplicating it for a lesson, say) cuts
// nothing: the canvas keeps its size and shows less, so the ink beyond
// comes back exactly, with its undo and redo, when the screen grows again.
bool ResizeCanvasAndHistory(int width, int height) {
    Canvas& canvas = gApp.canvas;
    if (width == canvas.shownWidth && height == canvas.shownHeight) {
        return true;
    }
    // On the part that showed when the stroke was opened.
    CloseStrokeAction();
    gApp.drawing = false;
    int keptWidth = std::max(width, canvas.width);
    int keptHeight = std::max(height, canvas.height);
    bool grown = true;
    if (keptWidth != canvas.width || keptHeight != canvas.height) {
        Canvas larger = CreateCanvas(keptWidth, keptHeight);
        grown = larger.bits != nullptr;
        if (grown) {
            Guarded([&] { gApp.pages.ShownPage().Grow(keptWidth, keptHeight); });
            ReplaceCanvas(canvas, larger, gApp.pages.ShownPage().CurrentBackground().pixel);
        } else {
            ReleaseCanvas(larger);
        }
    }
    // Without the larger canvas the screen shows what the old one holds.
    canvas.shownWidth = std::min(width, canvas.width);
    canvas.shownHeight = std::min(height, canvas.height);
    return grown;
}
