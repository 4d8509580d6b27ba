// The reader of journals and lesson files on any bytes at all, as a lesson
// file from another machine or a damaged download reaches it: it never
// reads out of bounds nor allocates beyond what the bytes hold and its own
// bounds allow, what it reads, written again, is the very prefix it took
// as good, and how the file opens follows from what was read.
//
// What it reads and opens, where it stays within a small canvas's reach, is
// replayed record by record and compacted: both give the same lesson, so a
// hostile file's records cannot make a save or a rewrite of the journal
// change the lesson.
//
// A CRC that random bytes would almost never match guards every record, so
// the first byte chooses between the bytes as they come and the same bytes
// with every CRC made right: a hostile file has right CRCs too, and only
// then do the payloads' counts, sizes and values reach the reader.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drawing/journal.h"
#include "tests/unit/journal_lesson.h"

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "lesson_file_fuzz: %s\n", what);
        std::abort();
    }
}

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
}

// The header's CRC, and each whole record's, written over what stood there.
void Reseal(std::vector<uint8_t>& bytes) {
    if (bytes.size() < kJournalHeaderBytes) {
        return;
    }
    Put32(&bytes[kJournalHeaderBytes - 4], Crc32(bytes.data(), kJournalHeaderBytes - 4));
    size_t at = kJournalHeaderBytes;
    while (bytes.size() - at >= kRecordFrameBytes) {
        uint32_t payload =
            bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
        if (payload > bytes.size() - at - kRecordFrameBytes) {
            return;
        }
        size_t whole = kRecordFrameBytes + payload;
        Put32(&bytes[at + whole - 4], Crc32(&bytes[at], whole - 4));
        at += whole;
    }
}

constexpr int kWidth = 16;
constexpr int kHeight = 12;

// Records a replay on the small canvas makes quickly: points near it, thin
// pens, a short lesson, and no growth (a grown canvas's journal is never
// compacted).
bool WithinReach(const std::vector<JournalRecord>& records) {
    const auto near = [](CanvasPoint at) {
        return at.x >= -8 && at.x <= kWidth + 8 && at.y >= -8 && at.y <= kHeight + 8;
    };
    const auto thin = [](const StrokePen& pen) { return pen.width <= 8; };
    if (records.size() > 300) {
        return false;
    }
    for (const JournalRecord& record : records) {
        if (record.kind == RecordKind::Grow) {
            return false;
        }
        for (const StrokeStep& step : record.steps) {
            if (!near(step.at) || !thin(step.pen)) {
                return false;
            }
        }
        for (const InkItem& item : record.ink) {
            if (!near(item.from) || !near(item.to) || !thin(item.pen)) {
                return false;
            }
        }
    }
    return true;
}

void RequireSamePage(JournalLesson& whole, JournalLesson& compacted) {
    Require(whole.Canvas() == compacted.Canvas(), "the same canvas on every page");
    size_t back = whole.HistoryOf().UndoDepth();
    Require(back == compacted.HistoryOf().UndoDepth(), "the same steps back on every page");
    Require(whole.HistoryOf().RedoDepth() == compacted.HistoryOf().RedoDepth(),
            "the same steps forward on every page");
    for (size_t i = 0; i < back; ++i) {
        whole.Undo();
        compacted.Undo();
        Require(whole.Canvas() == compacted.Canvas(), "the same canvas a step back");
    }
    for (size_t i = 0; i < back; ++i) {
        whole.Redo();
        compacted.Redo();
    }
}

void RequireSameWhenCompacted(const std::vector<JournalRecord>& records) {
    JournalLesson whole(kWidth, kHeight);
    whole.ReplayAll(records, false);
    JournalLesson compacted(kWidth, kHeight);
    // Record by record both: a hostile file may hold steps that change
    // nothing, which the program never journals, and which the whole
    // lesson's replay takes for kept steps.
    compacted.ReplayAll(CompactJournal(records), false);
    Require(SamePages(whole.Pages(), compacted.Pages()), "the same views and pages compacted");
    Require(whole.Canvas() == compacted.Canvas(), "the same canvas shown compacted");
    OnEveryPage(whole, compacted, [&] { RequireSamePage(whole, compacted); });
    Require(SameWindowSets(whole, compacted, [&] { RequireSamePage(whole, compacted); }),
            "the same windows' sets compacted");
}

void Check(const uint8_t* data, size_t size) {
    JournalRead read = ReadJournal(data, size);
    Require(read.goodBytes + read.lostBytes == size, "read.goodBytes + read.lostBytes == size");
    Require(read.records.size() <= kMaxJournalRecords, "read.records.size() <= kMaxJournalRecords");
    LessonOpening opening = JudgeLesson(read, false);
    Require((opening == LessonOpening::Whole) == (read.status == JournalStatus::Whole),
            "a lesson opens whole exactly when it was read whole");
    Require(opening != LessonOpening::Partial || StepsIn(read.records) > 0,
            "a lesson opened in part gives at least a step");
    if (read.status == JournalStatus::NotAJournal || read.status == JournalStatus::WrongVersion ||
        read.goodBytes == 0) {
        Require(read.records.empty(), "read.records.empty()");
        return;
    }
    std::vector<uint8_t> again;
    AppendHeader(again, read.header);
    for (const JournalRecord& record : read.records) {
        AppendRecord(again, record);
    }
    Require(again.size() == read.goodBytes, "again.size() == read.goodBytes");
    Require(std::equal(again.begin(), again.end(), data),
            "std::equal(again.begin(), again.end(), data)");
    if (WithinReach(read.records)) {
        RequireSameWhenCompacted(read.records);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] & 1) {
        std::vector<uint8_t> sealed(data + 1, data + size);
        Reseal(sealed);
        Check(sealed.data(), sealed.size());
    } else {
        Check(data + 1, size - 1);
    }
    return 0;
}
