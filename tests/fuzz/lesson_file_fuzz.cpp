// The reader of journals and lesson files on any bytes at all, as a lesson
// file from another machine or a damaged download reaches it: it never
// reads out of bounds nor allocates beyond what the bytes hold and its own
// bounds allow, what it reads, written again, is the very prefix it took
// as good, and how the file opens follows from what was read.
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
