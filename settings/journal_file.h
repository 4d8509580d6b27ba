// The journal's file: where it lives, each step appended to it as the step
// ends, flushed to the disk on a thread of its own within 2 seconds, rewritten compactly
// when it grows long, and read back at the next start. It lives beside
// config.ini, or where that folder cannot be written, in a folder of the
// program's own under the user's local application data. The last lesson
// the user ended lies beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/journal.h"

// The journal is rewritten compactly once it passes this length, and then
// again at twice the length it was rewritten to, whichever is more.
constexpr uint64_t kJournalCompactBytes = uint64_t(8) << 20;
// A power cut loses at most the steps of this long.
constexpr unsigned kJournalFlushMs = 2000;
// No journal this program wrote comes near it; a longer file is read this
// far and counts as damaged beyond.
constexpr size_t kJournalReadLimit = size_t(256) << 20;

// A lesson file is read this far; what lies beyond counts as damaged. One
// this program saves is compact: 999 pages of 50 strokes each come to
// about 15 MB.
constexpr size_t kLessonReadLimit = size_t(64) << 20;

// What a journal held when it was read.
struct JournalFound {
    JournalHeader header;
    // The steps to make again, in their order.
    std::vector<JournalRecord> records;
    // Damage ended the reading (or the file was not a journal of this
    // version): `records` is what came before it, `readBytes` of
    // `totalBytes`, and the file was kept aside as `aside`.
    bool damaged = false;
    size_t readBytes = 0;
    size_t totalBytes = 0;
    std::wstring aside;
};

// Finds the journal the last run left. One the user ended becomes the last
// lesson, and nothing comes back. One ended otherwise (a crash, a kill, a
// power cut, the session's end) gives its steps back and stays the
// journal, continued from where it is whole; a damaged one is kept aside
// under a new name and what it held before the damage becomes the journal.
JournalFound StartJournal();

// Appends a step's record now; the first opens the journal, over the
// canvas as it is.
void WriteToJournal(const JournalRecord& record);
// Sends what was appended through to the disk now, and returns once it is
// there: the session is ending.
void FlushJournal();
// The same on the flusher's thread, at once, while this one goes on.
void FlushJournalSoon();
// The user ended the program: the journal is marked so, and kept, and the
// next start is blank.
void EndJournal();

// The last lesson and the journal change places: the lesson on the screen
// becomes the last lesson, and the last lesson's steps come back to be made
// again. Nothing when no last lesson is kept.
std::optional<JournalFound> SwapInLastLesson();

// Writes the lesson as it stands (every view's pages, each with its steps
// back and forward) to `path`, compacted, through a new file beside it
// that then takes its place: a save that fails part-way leaves the file
// that was there whole. False where it was not written.
bool SaveLesson(const std::wstring& path);

// What opening a lesson file gave.
struct LessonOpened {
    // The file could be read at all.
    bool read = false;
    LessonOpening opening = LessonOpening::Unreadable;
    // Whole or Partial: the steps to make again, `readBytes` of
    // `totalBytes` (the rest of `found` stays empty).
    JournalFound found;
};

// Reads the lesson file at `path`. One that opens becomes the journal, and
// the lesson on the screen, where one was journaled, becomes the last
// lesson, so opening loses no ink. One refused changes nothing.
LessonOpened OpenLesson(const std::wstring& path);

// What the user is told of a lesson file `name` that was refused or opened
// only in part; nothing for one opened whole.
std::wstring LessonMessage(const LessonOpened& opened, const std::wstring& name);

// What the user is told of a lesson that could not be saved as `name`.
std::wstring SaveFailedMessage(const std::wstring& name);

// The message that tells the user what a damaged journal gave back.
std::wstring DamageMessage(const JournalFound& found);
