// The journal of a lesson: every step the user can take back, written as it
// ends, so that the ink outlives the program. It holds the ink's own record
// (points, pens, shapes, views), never pixels, and making its steps again
// through the history on the same screen gives the same pixels. A lesson
// saved as a file is the same records, so one reader serves both; a file
// from outside is hostile, and the reader bounds everything before it
// allocates.
//
// The file: a header of kJournalHeaderBytes (a magic number, the version,
// the screen's size and DPI, a CRC-32 of the rest of it), then records,
// each a little-endian length of its payload, a kind, the payload and a
// CRC-32 of all three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/background.h"
#include "drawing/history.h"
#include "drawing/pages.h"
#include "drawing/shapes.h"
#include "drawing/window_pages.h"

constexpr uint16_t kJournalVersion = 1;
constexpr size_t kJournalHeaderBytes = 32;
// A record's length, kind and CRC around its payload.
constexpr size_t kRecordFrameBytes = 9;
// No step of a lesson comes near it: a stroke of half a million points.
constexpr uint32_t kMaxRecordPayload = 8u << 20;
// A side of the screen or the canvas, in pixels.
constexpr int32_t kMaxJournalSide = 32768;
// Points lie within this distance of the canvas's corner, either way: far
// beyond any screen, and far from the integer arithmetic's limits.
constexpr int32_t kMaxJournalCoordinate = 1 << 20;
constexpr int32_t kMaxJournalPenWidth = 4096;
// More steps than any lesson holds (a step a second for ten days); a file
// with more is damaged beyond them, and their memory stays bounded.
constexpr size_t kMaxJournalRecords = size_t(1) << 20;

struct JournalHeader {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t dpi = 96;
};

enum class RecordKind : uint8_t {
    // A step of the shown page's history: the action as it closed, or the
    // call made.
    Stroke = 1,
    Shape = 2,
    Erase = 3,
    Ink = 4,
    Clear = 5,
    EraseAll = 6,
    Undo = 7,
    Redo = 8,
    // The canvas grew to `width` x `height`, with a larger screen.
    Grow = 9,
    // Turns, never steps: `view` shows with the page it showed; `page` of
    // the shown view shows; a new blank page, `page`, is added after the
    // last of the shown view and shows.
    ShowView = 10,
    PageTurn = 11,
    NewPage = 12,
    // The desktop's pages from now on are those kept for `window`, a key
    // the overlay gives a top-level window beneath; 0 is the desktop's
    // pages with no window.
    DesktopWindow = 13,
    // The user ended the program: the next start is blank.
    CleanExit = 14,
    // A window new since the lesson came back adopted the desktop pages of
    // `set`, a window's of the run before: the desktop's pages from now on
    // are those, kept for `window`.
    WindowAdopts = 15,
};

struct JournalRecord {
    RecordKind kind = RecordKind::CleanExit;
    // Stroke, Shape, Erase: the action's points and pens as the history
    // kept them; a shape has two, its press and its end.
    std::vector<StrokeStep> steps;
    // Ink: its pieces, in the order they are made again.
    std::vector<InkItem> ink;
    ShapeKind shape = ShapeKind::Line;
    // A shape whose end was dragged at least once: one pressed and let go
    // with no move drew nothing.
    bool dragged = false;
    // The part of the canvas the action could draw on: what the screen
    // showed when it was made.
    int32_t clipWidth = 0;
    int32_t clipHeight = 0;
    // ShowView.
    BoardView view = BoardView::Desktop;
    // Grow.
    int32_t width = 0;
    int32_t height = 0;
    // PageTurn, NewPage.
    uint32_t page = 0;
    // DesktopWindow, WindowAdopts.
    uint64_t window = 0;
    // WindowAdopts: a number of WindowPageSets.
    uint32_t set = 0;
};

// A record of a kind with no more than its kind, or one that names a view,
// a size or a page.
JournalRecord MakeRecord(RecordKind kind);
JournalRecord ViewRecord(BoardView view);
// The record of a page request's outcome: a turn or a new page in `set`,
// the shown view's; nothing when no page turned.
std::optional<JournalRecord> TurnRecord(PageTurn turn, const PageSet& set);
JournalRecord GrowRecord(int32_t width, int32_t height);
JournalRecord PageRecord(RecordKind kind, uint32_t page);
JournalRecord WindowRecord(uint64_t window);
JournalRecord AdoptionRecord(uint64_t window, uint32_t set);

// A window beneath as the journal names it: a handle of the 32-bit
// platform, and its process above it.
uint64_t JournalKeyOf(const WindowKey& window);
WindowKey WindowKeyOf(uint64_t key);

// The record of the stroke, shape, erase drag or ink under way, as it stands.
std::optional<JournalRecord> RecordOfOpenAction(const History& history);

// Closes the action under way, as every step but a segment of it does
// first, and gives its record when the history kept it: an action that
// changed nothing is no step, and has no record.
std::optional<JournalRecord> CloseAndRecord(History& history, PixelView canvas,
                                            ActionPainter& painter);

uint32_t Crc32(const uint8_t* data, size_t size);

void AppendHeader(std::vector<uint8_t>& out, const JournalHeader& header);
void AppendRecord(std::vector<uint8_t>& out, const JournalRecord& record);

enum class JournalStatus {
    // Every record read.
    Whole,
    // The last record was cut short, as a power cut leaves it mid-write: it
    // is dropped, and nothing the user finished is lost.
    TornTail,
    // A record is damaged: the records before it are read, none after.
    Damaged,
    // Not a journal at all, or one of a version this reader does not know.
    NotAJournal,
    WrongVersion,
};

struct JournalRead {
    JournalStatus status = JournalStatus::NotAJournal;
    JournalHeader header;
    std::vector<JournalRecord> records;
    // The bytes up to the end of the last record read: where the file is
    // whole, and where further records may follow.
    size_t goodBytes = 0;
    // The bytes after them: those of a torn record, or the damaged part.
    size_t lostBytes = 0;
};

// Reads a journal from `size` bytes.
JournalRead ReadJournal(const uint8_t* data, size_t size);

// The records that are the user's drawing steps: not undo or redo, turns,
// sizes or the exit.
size_t StepsIn(const std::vector<JournalRecord>& records);

// What a lesson file from outside gives when opened.
enum class LessonOpening {
    // Every record, to be made again.
    Whole,
    // The records before damage, or before the end of what was read of a
    // longer file: opened, and the user is told how much.
    Partial,
    // Refused, with nothing changed: not a lesson; one of another version;
    // a lesson damaged before its first step.
    NotALesson,
    OtherVersion,
    Unreadable,
};

// How `read`, the reading of a lesson file, opens; `cutShort`: the file
// was longer than what was read.
LessonOpening JudgeLesson(const JournalRead& read, bool cutShort);

// Makes a record's step again on `history` over `canvas`, as the overlay
// first made it: the segments of a stroke through the painter, the rest
// through the history's own calls. False for the records that are not the
// history's (the canvas's size, pages, the clean exit): the caller follows
// those.
bool ReplayRecord(const JournalRecord& record, History& history, PixelView canvas,
                  ActionPainter& painter);

// The same on a lesson's pages: a step on the page shown, or a turn to
// another view or page. False for the canvas's size, the desktop's window
// (ReplayWindowRecord) and the clean exit, which the caller follows, and
// for a turn the pages refuse or that names a page they do not hold:
// nothing has changed then.
// Throws where memory runs out, as the pages' turns do.
bool ReplayRecord(const JournalRecord& record, ViewPages& pages, PixelView canvas,
                  ActionPainter& painter);

// The desktop's pages become those `windows` keep for the window a record
// names, the set it adopted for an adoption (one that names a set never
// handed out, from a damaged or hostile file, is a plain follow). False for
// the other records. Throws as WindowPages::Follow does.
bool ReplayWindowRecord(const JournalRecord& record, WindowPages& windows, ViewPages& pages,
                        PixelView canvas, ActionPainter& painter);

// Makes a whole lesson again on `pages`, started afresh over a canvas that
// holds only the start's backdrop, page by page: on each, the steps that
// have left the reach of undo are drawn straight onto the canvas, as the
// history would have drawn them before folding them into its base, and
// the history starts over them, with the rest made through it. The same
// pages, shown where they were, with the same pixels and the same steps
// back and forward as record by record, without a history's fold of its
// whole base for every step beyond the depth. False, with nothing done,
// for a journal with records of a grown canvas or of the desktop's window
// (an adoption too), which the caller makes record by record. Throws where
// memory runs out, as the pages' turns do.
bool ReplayWholeLesson(const std::vector<JournalRecord>& records, ViewPages& pages,
                       PixelView canvas, ActionPainter& painter, size_t patchBudgetFloor);

// The same lesson in fewer records: steps taken back and then replaced,
// undos with the redos that answered them, and everything beneath a clear,
// or an erase of all ink that has left the reach of undo, on each page
// alone; the turns between views and pages become those that make each
// page once and show each view's page again; each window's desktop pages
// likewise, and of the records naming windows only those that hand out or
// take over a set, then each window owning a set once. Replaying it gives
// the same pages, shown where they were, each with the same canvas and the
// same steps back and forward, and the same windows' sets, each owned by
// the same window and handed on in the same order after a restore. A
// journal with records of a grown canvas is kept as it is.
std::vector<JournalRecord> CompactJournal(const std::vector<JournalRecord>& records);
