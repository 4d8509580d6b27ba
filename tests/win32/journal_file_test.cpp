#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "state/app_state.h"
#include "drawing/journal.h"
#include "settings/journal_file.h"

namespace {

// A stroke of `points` points: a few kilobytes of journal each.
JournalRecord Stroke(int seed, int points) {
    JournalRecord stroke = MakeRecord(RecordKind::Stroke);
    stroke.clipWidth = 64;
    stroke.clipHeight = 48;
    for (int i = 0; i < points; ++i) {
        stroke.steps.push_back(
            {{(seed + i) % 64, (seed * 3 + i) % 48}, {0xFF00FF00u, 1 + seed % 3}});
    }
    return stroke;
}

// The journal in a folder of the test's own, over a canvas of 64 x 48.
class JournalFileTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zintora-journal-" + std::to_wstring(GetTickCount());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        saved_ = gApp.canvas;
        gApp.canvas.width = 64;
        gApp.canvas.height = 48;
        gApp.journal = {};
        gApp.journal.on = true;
        gApp.journal.path = folder_ + L"\\Zintora.journal";
    }
    void TearDown() override {
        EndJournal();
        std::wstring journal = folder_ + L"\\Zintora.journal";
        DeleteFileW(journal.c_str());
        // A rewrite that failed left no file of its own behind.
        EXPECT_TRUE(RemoveDirectoryW(folder_.c_str()));
        gApp.journal = {};
        gApp.canvas = saved_;
    }

    // Writes the records as the steps end, the journal rewritten only when
    // the last of them has passed `compactAt`.
    void Write(const std::vector<JournalRecord>& records, uint64_t compactAt) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (i + 1 == records.size()) {
                gApp.journal.compactAt = compactAt;
            }
            WriteToJournal(records[i]);
            if (i == 0) {
                gApp.journal.compactAt = UINT64_MAX;
            }
        }
    }

    // The journal as a next start would read it.
    JournalRead ReadBack(std::vector<uint8_t>* bytes = nullptr) {
        FlushJournal();
        std::wstring path = gApp.journal.path;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        std::vector<uint8_t> read(GetFileSize(file, nullptr));
        DWORD got = 0;
        ReadFile(file, read.data(), DWORD(read.size()), &got, nullptr);
        CloseHandle(file);
        if (bytes) {
            *bytes = read;
        }
        return ReadJournal(read.data(), read.size());
    }

    // 130 strokes, the last ten taken back and replaced: more than the
    // depth, and steps that can never come back.
    static std::vector<JournalRecord> Lesson() {
        std::vector<JournalRecord> records;
        for (int i = 0; i < 130; ++i) {
            records.push_back(Stroke(i, 60));
        }
        for (int i = 0; i < 10; ++i) {
            records.push_back(MakeRecord(RecordKind::Undo));
        }
        for (int i = 0; i < 10; ++i) {
            records.push_back(Stroke(500 + i, 60));
        }
        return records;
    }

    std::wstring folder_;
    Canvas saved_;
};

TEST_F(JournalFileTest, PastItsBoundItIsRewrittenCompactlyAndGoesOn) {
    std::vector<JournalRecord> lesson = Lesson();
    Write(lesson, 1);
    JournalRead read = ReadBack();
    ASSERT_EQ(read.status, JournalStatus::Whole);
    EXPECT_EQ(read.header.screenWidth, 64);
    std::vector<JournalRecord> compact = CompactJournal(lesson);
    ASSERT_LT(compact.size(), lesson.size());
    std::vector<uint8_t> expected;
    AppendHeader(expected, read.header);
    for (const JournalRecord& record : compact) {
        AppendRecord(expected, record);
    }
    std::vector<uint8_t> bytes;
    ReadBack(&bytes);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(gApp.journal.bytes, bytes.size());

    WriteToJournal(MakeRecord(RecordKind::Undo));
    read = ReadBack();
    ASSERT_EQ(read.status, JournalStatus::Whole);
    ASSERT_EQ(read.records.size(), compact.size() + 1);
    EXPECT_EQ(read.records.back().kind, RecordKind::Undo);
}

TEST_F(JournalFileTest, ARewriteThatFailsLeavesTheJournalWholeAndItGoesOn) {
    std::vector<JournalRecord> lesson = Lesson();
    WriteToJournal(lesson.front());
    // Another program reading the journal, as a backup does, keeps it from
    // being replaced.
    HANDLE reader = CreateFileW(gApp.journal.path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    lesson.erase(lesson.begin());
    Write(lesson, 1);
    CloseHandle(reader);
    JournalRead read = ReadBack();
    ASSERT_EQ(read.status, JournalStatus::Whole);
    EXPECT_EQ(read.records.size(), lesson.size() + 1);

    WriteToJournal(MakeRecord(RecordKind::Redo));
    read = ReadBack();
    ASSERT_EQ(read.status, JournalStatus::Whole);
    EXPECT_EQ(read.records.size(), lesson.size() + 2);
    EXPECT_EQ(read.records.back().kind, RecordKind::Redo);
}

}  // namespace
