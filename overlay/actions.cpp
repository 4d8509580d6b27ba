#include "overlay/actions.h"

#include <algorithm>
#include <optional>

#include "base/guarded.h"
#include "drawing/journal.h"
#include "settings/journal_file.h"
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
    return gApp.canvas.Pixels();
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

bool Journaling() {
    return gApp.journal.on && !gApp.journal.replaying;
}

// Every step is written to the journal as it ends: never a stroke's
// segment, which waits on nothing but the canvas.
void Journal(const JournalRecord& record) {
    if (Journaling()) {
        WriteToJournal(record);
    }
}

// Closes the action under way, as every step but its segments does first,
// and writes it to the journal when the history kept it.
void CloseJournaled(ActionPainter& painter) {
    History& page = gApp.pages.ShownPage();
    if (!Journaling()) {
        page.CloseStroke(CanvasView(), painter);
        return;
    }
    if (std::optional<JournalRecord> record = CloseAndRecord(page, CanvasView(), painter)) {
        WriteToJournal(*record);
    }
}

// A contact's ink goes on with the ink under way; any other action under
// way is closed, and journaled, first.
void CloseJournaledUnlessInk(ActionPainter& painter) {
    if (!gApp.pages.ShownPage().InkOpen()) {
        CloseJournaled(painter);
    }
}

// A step the history keeps or not: written when kept.
template <typename Step>
void JournaledStep(ActionPainter& painter, const JournalRecord& record, Step step) {
    CloseJournaled(painter);
    uint64_t kept = gApp.pages.ShownPage().KeptActions();
    step();
    if (gApp.pages.ShownPage().KeptActions() != kept) {
        Journal(record);
    }
}

void Show(HWND overlay, const std::optional<CanvasRect>& changed) {
    if (changed) {
        PresentCanvasRect(overlay, *changed);
    }
}

// Shows a hidden overlay first, then takes a step back or forward and shows
// what changed.
template <typename Step>
void StepOnOverlay(HWND overlay, RecordKind kind, Step step) {
    if (!IsWindowVisible(overlay)) {
        ShowWindow(overlay, SW_SHOW);
    }
    gApp.drawing = false;
    CanvasPainter painter;
    std::optional<CanvasRect> changed;
    if (Guarded([&] {
            CloseJournaled(painter);
            changed = step(painter);
            if (changed) {
                Journal(MakeRecord(kind));
            }
        })) {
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
    Guarded([&] {
        CloseJournaled(painter);
        gApp.pages.ShownPage().OpenStroke(CanvasView(), painter, {at.x, at.y});
    });
}

void ExtendStrokeAction(POINT to, const StrokePen& pen) {
    Guarded([&] { gApp.pages.ShownPage().ExtendStroke({to.x, to.y}, pen); });
}

void CloseStrokeAction() {
    CanvasPainter painter;
    Guarded([&] { CloseJournaled(painter); });
}

void OpenShapeAction(ShapeKind kind, POINT at, const StrokePen& pen) {
    CanvasPainter painter;
    Guarded([&] {
        CloseJournaled(painter);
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
        CloseJournaled(painter);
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
    Guarded([&] {
        CloseJournaled(painter);
        gApp.pages.ShownPage().OpenInk(CanvasView(), painter);
    });
}

// Without a history the ink is still drawn, as a stroke's is, and like it
// only where the screen shows.
CanvasRect InkSegmentAction(uint32_t contact, POINT from, POINT to, const StrokePen& pen) {
    CanvasPainter painter;
    CanvasRect changed = {};
    if (!Guarded([&] {
            CloseJournaledUnlessInk(painter);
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
            CloseJournaledUnlessInk(painter);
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
    bool turned = gApp.pages.View() != view;
    if (!gApp.canvas.bits || !RunGuarded([&] {
            CloseJournaled(painter);
            gApp.pages.ShowView(CanvasView(), painter, view);
        })) {
        return PageTurn::OutOfMemory;
    }
    if (turned) {
        Journal(ViewRecord(view));
        // A board change reaches the disk at once.
        FlushJournalSoon();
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
        // The stroke under way is the page's last step, written before
        // the turn that leaves it.
        CloseJournaled(painter);
        switch (request) {
            case PageRequest::Next:
                turn = gApp.pages.Next(CanvasView(), painter, gApp.windowPages.KeptBytes());
                break;
            case PageRequest::NextThere:
                turn = gApp.pages.Shown().ShownIndex() + 1 < gApp.pages.Shown().Count()
                           ? gApp.pages.Next(CanvasView(), painter, gApp.windowPages.KeptBytes())
                           : PageTurn::AtLast;
                break;
            case PageRequest::Previous:
                turn = gApp.pages.Previous(CanvasView(), painter);
                break;
            case PageRequest::New:
                turn = gApp.pages.Add(CanvasView(), painter, gApp.windowPages.KeptBytes());
                break;
        }
    });
    if (std::optional<JournalRecord> record = TurnRecord(turn, gApp.pages.Shown())) {
        Journal(*record);
        // A page turn reaches the disk at once, as a board change does.
        FlushJournalSoon();
    }
    return turn;
}

bool FollowWindowAsAction(const WindowKey& window) {
    gApp.drawing = false;
    CanvasPainter painter;
    bool changed = false;
    std::optional<size_t> adopted;
    if (gApp.canvas.bits) {
        RunGuarded([&] {
            CloseJournaled(painter);
            // Follow adopts it before anything that may throw.
            adopted = gApp.windowPages.OrphanFor(window);
            changed = gApp.windowPages.Follow(gApp.pages, CanvasView(), painter, window);
        });
    }
    uint64_t key = JournalKeyOf(window);
    if (adopted) {
        // Which set a new window adopts depends on which windows had closed
        // by then, which the journal does not hold: it holds the set.
        Journal(AdoptionRecord(key, static_cast<uint32_t>(*adopted)));
    } else if (key != gApp.journal.window) {
        // The first window followed takes the pages already drawn: it is
        // named too, so that a replay gives them to it and not to the next.
        Journal(WindowRecord(key));
    } else {
        return changed;
    }
    gApp.journal.window = key;
    FlushJournalSoon();
    return changed;
}

bool ShowPageAsAction(size_t index) {
    gApp.drawing = false;
    CanvasPainter painter;
    bool shown = false;
    if (gApp.canvas.bits) {
        RunGuarded([&] {
            CloseJournaled(painter);
            shown = gApp.pages.Shown().ShowPage(CanvasView(), painter, index);
        });
    }
    if (shown) {
        Journal(PageRecord(RecordKind::PageTurn, static_cast<uint32_t>(index)));
        FlushJournalSoon();
    }
    return shown;
}

void EraseAllAsAction() {
    gApp.drawing = false;
    CanvasPainter painter;
    Guarded([&] {
        JournaledStep(painter, MakeRecord(RecordKind::EraseAll),
                      [&] { gApp.pages.ShownPage().EraseAll(CanvasView(), painter); });
    });
}

void ClearCanvasAsAction() {
    // The stroke ends with the clear, or its later segments would be drawn
    // outside any action.
    gApp.drawing = false;
    CanvasPainter painter;
    // Without a history the clear is still owed to the user; clearing twice
    // gives what clearing once does.
    if (!Guarded([&] {
            JournaledStep(painter, MakeRecord(RecordKind::Clear),
                          [&] { gApp.pages.ShownPage().Clear(CanvasView(), painter); });
        })) {
        ClearCanvas(gApp.canvas, nullptr);
    }
}

void UndoOnOverlay(HWND overlay) {
    StepOnOverlay(overlay, RecordKind::Undo, [](ActionPainter& painter) {
        return gApp.pages.ShownPage().Undo(CanvasView(), painter);
    });
}

void RedoOnOverlay(HWND overlay) {
    StepOnOverlay(overlay, RecordKind::Redo, [](ActionPainter& painter) {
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
            Journal(GrowRecord(keptWidth, keptHeight));
        } else {
            ReleaseCanvas(larger);
        }
    }
    // Without the larger canvas the screen shows what the old one holds.
    canvas.shownWidth = std::min(width, canvas.width);
    canvas.shownHeight = std::min(height, canvas.height);
    return grown;
}

void ReplayLesson(const JournalFound& lesson) {
    Canvas& canvas = gApp.canvas;
    int screenWidth = canvas.shownWidth;
    int screenHeight = canvas.shownHeight;
    // The canvas as large as the lesson's was at each point, the screen
    // showing what it shows now.
    auto growTo = [&](int width, int height) {
        if (width > canvas.width || height > canvas.height) {
            ResizeCanvasAndHistory(std::max(width, canvas.width), std::max(height, canvas.height));
            ResizeCanvasAndHistory(screenWidth, screenHeight);
        }
    };
    gApp.journal.replaying = true;
    int lessonWidth = lesson.header.screenWidth;
    int lessonHeight = lesson.header.screenHeight;
    growTo(lessonWidth, lessonHeight);
    CanvasPainter painter;
    // Memory that ran out part-way leaves the canvas with what was made.
    bool whole = true;
    Guarded([&] {
        whole = ReplayWholeLesson(lesson.records, gApp.pages, CanvasView(), painter,
                                  History::kPatchBudgetFloor);
    });
    if (!whole) {
        for (const JournalRecord& record : lesson.records) {
            Guarded([&] {
                if (ReplayRecord(record, gApp.pages, CanvasView(), painter)) {
                    return;
                }
                if (record.kind == RecordKind::Grow) {
                    growTo(record.width, record.height);
                    lessonWidth = std::max(lessonWidth, record.width);
                    lessonHeight = std::max(lessonHeight, record.height);
                } else if (ReplayWindowRecord(record, gApp.windowPages, gApp.pages, CanvasView(),
                                              painter)) {
                    gApp.journal.window = record.window;
                }
            });
        }
    }
    // The windows the lesson was drawn over were of the run that ended.
    gApp.windowPages.Restored();
    gApp.journal.replaying = false;
    // Steps from now on are made on this canvas: a later replay makes it
    // as large before them.
    if (!lesson.records.empty() && (canvas.width > lessonWidth || canvas.height > lessonHeight)) {
        Journal(GrowRecord(canvas.width, canvas.height));
    }
}

void BringBackJournal() {
    gApp.journal.on = true;
    JournalFound found = StartJournal();
    if (!found.records.empty()) {
        // The backdrop's picture would paint over the ink brought back.
        gApp.backdropUnchecked = false;
        ReplayLesson(found);
    }
    if (found.damaged) {
        gApp.journal.damageMessage = DamageMessage(found);
    }
}

namespace {

// The step under way ends and reaches the journal, before the journal
// changes hands.
void CloseStepForLesson() {
    gApp.drawing = false;
    CanvasPainter painter;
    Guarded([&] { CloseJournaled(painter); });
    FlushJournal();
}

// `lesson` takes the place of every page on the screen, and shows.
void ShowLesson(HWND overlay, const JournalFound& lesson) {
    gApp.backdropUnchecked = false;
    gApp.pages = ViewPages();
    gApp.windowPages = WindowPages();
    gApp.journal.window = UINT64_MAX;
    FillWithBackdropColour(gApp.canvas);
    ReplayLesson(lesson);
    if (!IsWindowVisible(overlay)) {
        ShowWindow(overlay, SW_SHOW);
    }
    PresentCanvas(overlay);
}

}  // namespace

void BringBackLastLesson(HWND overlay) {
    CloseStepForLesson();
    std::optional<JournalFound> found = SwapInLastLesson();
    if (!found) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    ShowLesson(overlay, *found);
    if (found->damaged) {
        gApp.journal.damageMessage = DamageMessage(*found);
        TellJournalDamage(overlay);
    }
}

bool SaveLessonAs(const std::wstring& path) {
    CloseStepForLesson();
    return SaveLesson(path);
}

std::wstring OpenLessonFrom(HWND overlay, const std::wstring& path) {
    CloseStepForLesson();
    LessonOpened opened = OpenLesson(path);
    if (opened.opening == LessonOpening::Whole || opened.opening == LessonOpening::Partial) {
        ShowLesson(overlay, opened.found);
    }
    return LessonMessage(opened, path);
}

void TellJournalDamage(HWND overlay) {
    std::wstring message = std::move(gApp.journal.damageMessage);
    gApp.journal.damageMessage.clear();
    if (!message.empty()) {
        MessageBoxW(overlay, message.c_str(), L"Zintora",
                    MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
    }
}
