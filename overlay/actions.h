// Every action's way into the shown page's history: strokes, shapes,
// erasing and clears as they are made, undo and redo, turns of pages and
// views, and the canvas's size; and what the user then sees.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/tools.h"
#include "drawing/background.h"
#include "drawing/pages.h"
#include "drawing/window_pages.h"
#include "drawing/dirty_rect.h"
#include "drawing/shapes.h"
#include "settings/journal_file.h"

// A stroke as the history keeps it: opened at the press, a step for every
// segment drawn, closed at the release or when the button is found up.
void OpenStrokeAction(POINT at);
void ExtendStrokeAction(POINT to, const StrokePen& pen);
void CloseStrokeAction();

// A shape as the history keeps it: opened at the press, its figure drawn
// anew to every point the pointer reaches, closed like a stroke. The drag
// gives the part of the canvas that changed.
void OpenShapeAction(ShapeKind kind, POINT at, const StrokePen& pen);
CanvasRect DragShapeAction(POINT to);

// An erase drag as the history keeps it and draws it: opened at the press,
// which erases the tip's disc there, extended segment by segment, closed
// like a stroke. Each gives the part of the canvas that changed.
CanvasRect OpenEraseAction(POINT at, int tipWidth);
CanvasRect ExtendEraseAction(POINT to);

// Several contacts' ink as the history keeps it and draws it: opened when
// the first contact lands, a piece for every segment or erasure of any of
// them, one contact's pieces taken back, closed like a stroke when the last
// lifts. Each gives the part of the canvas that changed.
void OpenInkAction();
CanvasRect InkSegmentAction(uint32_t contact, POINT from, POINT to, const StrokePen& pen);
CanvasRect InkEraseAction(uint32_t contact, POINT from, POINT to, int disc);
CanvasRect TakeBackContactAction(uint32_t contact);

// Clears the canvas as an action that can be taken back; an open stroke
// ends first.
void ClearCanvasAsAction();

// Fills the canvas with the current background, as an action; an open
// stroke ends first.
void EraseAllAsAction();

// The view's pages come onto the canvas with the page it last showed, and
// the shown view's go aside as they are: no action. An open stroke ends
// first. Turned, or OutOfMemory where the shown page could not be kept and
// stays.
PageTurn ShowViewAsAction(BoardView view);

// Which page the page keys and the menu ask for: the next (from the last,
// a new blank one), the next there is (none after the last: a held key's
// repeat), the one before, or a new blank one after the last.
enum class PageRequest : uint8_t { Next, NextThere, Previous, New };

// Turns the shown view's pages as asked; an open stroke ends first. The
// canvas then holds the page shown, for the caller to present.
PageTurn TurnPageAsAction(PageRequest request);

// The desktop view's pages become those of `window`, the window beneath;
// true where other pages came onto the canvas, for the caller to present.
// An open stroke ends first. Where memory runs out nothing changes.
bool FollowWindowAsAction(const WindowKey& window);

// Page `index` of the shown view shows; true where it came onto the canvas,
// for the caller to present. An open stroke ends first.
bool ShowPageAsAction(size_t index);

// Take back the last action, or do again the last one taken back, ending an
// open stroke first, and show the result on the overlay at once. A hidden
// overlay is shown first, as the tool button shows it: no key changes a
// drawing the user cannot see.
void UndoOnOverlay(HWND overlay);
void RedoOnOverlay(HWND overlay);

// Follows the screen to a new size; an open stroke ends first. A screen
// larger than any before makes the canvas anew at the larger of each side,
// the drawing kept where it was and the background under the ink where it
// grew, and the history follows. A smaller one only shows less of the
// canvas: the ink beyond stays, to show again when the screen grows back.
// Where a larger canvas cannot be made, both keep the old size, the screen
// shows what fits of it, and false.
bool ResizeCanvasAndHistory(int width, int height);

// The clip for a first drawing on the canvas: the part the screen shows,
// where that is less than the whole canvas; none where it is all of it.
// The history's replays cut the same way.
std::optional<RECT> ShownCut();

// Makes a lesson's steps again through the history, on a canvas that holds
// the backdrop, as large as the lesson's canvas was at least; nothing is
// written to the journal meanwhile.
void ReplayLesson(const JournalFound& lesson);

// Starts the journal: the lesson an end the user did not choose left comes
// back onto the canvas. Where the journal was damaged, the message that
// says what came back is kept for TellJournalDamage.
void BringBackJournal();

// The last lesson the user ended, and the lesson on the screen, change
// places: the last lesson's ink comes back, undo steps included, and the
// ink on the screen becomes the last lesson. A beep where none is kept.
void BringBackLastLesson(HWND overlay);

// The lesson as it stands, saved to `path` (SaveLesson); false where it
// was not.
bool SaveLessonAs(const std::wstring& path);

// The lesson in the file at `path` takes the screen's place, and the ink
// on the screen becomes the last lesson (OpenLesson); gives what the user
// is to be told: nothing where the whole file opened.
std::wstring OpenLessonFrom(HWND overlay, const std::wstring& path);

// Tells the user, once, what a damaged journal gave back, in a message box
// the overlay owns.
void TellJournalDamage(HWND overlay);
