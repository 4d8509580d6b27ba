#include "drawing/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "tests/unit/journal_lesson.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

std::vector<uint8_t> Encode(const std::vector<JournalRecord>& records, int width = kWidth,
                            int height = kHeight) {
    std::vector<uint8_t> bytes;
    AppendHeader(bytes, {width, height, 144});
    for (const JournalRecord& record : records) {
        AppendRecord(bytes, record);
    }
    return bytes;
}

// Every kind of step, undos and redos among them, the screen grown and
// shrunk, with the shapes, ink and erasures of a lesson, on pages of the
// desktop and of a board: it ends on the board's middle page.
void DrawLesson(JournalLesson& lesson) {
    StrokePen red = {0xFFFF0000, 1};
    StrokePen brush = {0x78008000, 3};
    lesson.Stroke({{1, 1}, {20, 5}, {30, 25}}, red);
    lesson.Stroke({{5, 20}, {6, 20}}, brush);
    lesson.Shape(ShapeKind::Rectangle, {3, 3}, {{30, 30}, {12, 9}}, red);
    // Pressed and let go with no move: nothing drawn, no step.
    lesson.Shape(ShapeKind::Line, {8, 8}, {}, red);
    lesson.Erase({{10, 5}, {18, 6}, {25, 12}}, 4);
    lesson.Ink({{1, false, {2, 2}, {9, 12}, red},
                {2, false, {20, 2}, {25, 28}, brush},
                {2, true, {22, 10}, {23, 14}, {0, 3}},
                {3, false, {0, 29}, {39, 0}, red}},
               {3});
    lesson.Undo();
    lesson.Undo();
    lesson.Redo();
    lesson.ShowView(BoardView::WhiteBoard);
    lesson.Stroke({{4, 4}, {35, 4}}, red);
    lesson.NextPage();
    lesson.Stroke({{4, 8}, {30, 20}}, brush);
    lesson.Resize(30, 20);
    lesson.Stroke({{0, 15}, {39, 15}}, brush);
    lesson.PreviousPage();
    lesson.Resize(50, 34);
    lesson.Stroke({{45, 33}, {0, 0}}, red);
    lesson.EraseAll();
    lesson.Undo();
    lesson.NewPage();
    lesson.Stroke({{2, 30}, {40, 2}}, red);
    lesson.ShowView(BoardView::Desktop);
    lesson.Clear();
    lesson.NextPage();
    lesson.Stroke({{9, 9}, {12, 30}}, brush);
    lesson.PreviousPage();
    // Undo acts on the page shown: the clear, not the later page's stroke.
    lesson.Undo();
    lesson.ShowView(BoardView::BlackBoard);
    lesson.Stroke({{3, 3}, {36, 27}}, red);
    lesson.ShowView(BoardView::WhiteBoard);
    lesson.PreviousPage();
}

// The page shown: the same canvas, and the same canvases all the way back
// and forward.
void ExpectSamePageSteps(JournalLesson& made, JournalLesson& replayed) {
    ASSERT_EQ(made.Canvas(), replayed.Canvas());
    ASSERT_EQ(made.HistoryOf().UndoDepth(), replayed.HistoryOf().UndoDepth());
    ASSERT_EQ(made.HistoryOf().RedoDepth(), replayed.HistoryOf().RedoDepth());
    size_t back = made.HistoryOf().UndoDepth();
    for (size_t i = 0; i < back; ++i) {
        made.Undo();
        replayed.Undo();
        ASSERT_EQ(made.Canvas(), replayed.Canvas()) << "after undo " << i + 1;
        ASSERT_EQ(made.HistoryOf().CurrentBackground(), replayed.HistoryOf().CurrentBackground());
    }
    for (size_t i = 0; i < back; ++i) {
        made.Redo();
        replayed.Redo();
        ASSERT_EQ(made.Canvas(), replayed.Canvas()) << "after redo " << i + 1;
    }
}

// The same views and pages, shown where they were, and every page as
// ExpectSamePageSteps.
void ExpectSameSteps(JournalLesson& made, JournalLesson& replayed) {
    ASSERT_TRUE(SamePages(made.Pages(), replayed.Pages()));
    ASSERT_EQ(made.Canvas(), replayed.Canvas());
    OnEveryPage(made, replayed, [&] { ExpectSamePageSteps(made, replayed); });
}

TEST(Journal, RecordsRoundTripAndReplayToTheSamePixelsAndSteps) {
    JournalLesson made(kWidth, kHeight);
    DrawLesson(made);
    ASSERT_EQ(made.Pages().View(), BoardView::WhiteBoard);
    ASSERT_EQ(made.Pages().Shown().Count(), 3u);
    ASSERT_EQ(made.Pages().Shown().ShownIndex(), 1u);
    ASSERT_EQ(made.Pages().Of(BoardView::Desktop).Count(), 2u);
    std::vector<JournalRecord> records = made.Records();
    // A turn to a page that is not there and a new page out of its place,
    // as only a damaged file holds them, change nothing.
    records.push_back(PageRecord(RecordKind::PageTurn, 3));
    records.push_back(PageRecord(RecordKind::NewPage, 4));
    records.push_back(WindowRecord(0x1234567890ABCDEFull));
    // An adoption of a set never handed out: the window keeps its own.
    records.push_back(AdoptionRecord(0x1234567890ABCDEFull, 7));
    records.push_back(MakeRecord(RecordKind::CleanExit));
    std::vector<uint8_t> bytes = Encode(records);

    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    ASSERT_EQ(read.status, JournalStatus::Whole);
    EXPECT_EQ(read.header.screenWidth, kWidth);
    EXPECT_EQ(read.header.screenHeight, kHeight);
    EXPECT_EQ(read.header.dpi, 144);
    EXPECT_EQ(read.goodBytes, bytes.size());
    ASSERT_EQ(read.records.size(), records.size());
    // Written again, what was read gives the very same bytes.
    EXPECT_EQ(Encode(read.records), bytes);
    EXPECT_EQ(read.records[records.size() - 4].page, 4u);
    EXPECT_EQ(read.records[records.size() - 3].window, 0x1234567890ABCDEFull);
    EXPECT_EQ(read.records[records.size() - 2].kind, RecordKind::WindowAdopts);
    EXPECT_EQ(read.records[records.size() - 2].window, 0x1234567890ABCDEFull);
    EXPECT_EQ(read.records[records.size() - 2].set, 7u);

    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(read.records);
    ExpectSameSteps(made, replayed);
    // The lesson's own records, with no damaged turn, make it page by page.
    JournalLesson whole(kWidth, kHeight);
    whole.ReplayAll(made.Records());
    ExpectSameSteps(made, whole);
}

TEST(Journal, KeepsOnlyTheStepsTheHistoryKept) {
    JournalLesson lesson(kWidth, kHeight);
    lesson.Shape(ShapeKind::Arrow, {5, 5}, {}, {0xFF0000FF, 2});
    lesson.Erase({{5, 5}, {9, 9}}, 4);
    lesson.Clear();
    lesson.Undo();
    lesson.Stroke({{1, 1}, {2, 2}}, {0xFF0000FF, 1});
    lesson.Ink({{7, false, {1, 1}, {5, 5}, {0xFF00FF00, 1}}}, {7});
    // The clear changed the start's tint to the clear's; the shape with no
    // move, the erase over bare background and the ink taken back changed
    // nothing.
    ASSERT_EQ(lesson.Records().size(), 3u);
    EXPECT_EQ(lesson.Records()[0].kind, RecordKind::Clear);
    EXPECT_EQ(lesson.Records()[1].kind, RecordKind::Undo);
    EXPECT_EQ(lesson.Records()[2].kind, RecordKind::Stroke);
}

TEST(Journal, CompactionKeepsTheLessonInFewerRecords) {
    JournalLesson made(kWidth, kHeight);
    StrokePen pen = {0xFF112233, 2};
    for (int i = 0; i < 30; ++i) {
        made.Stroke({{i, 0}, {0, i}}, pen);
    }
    made.Clear();
    for (int i = 0; i < 150; ++i) {
        made.Stroke({{i % kWidth, i % kHeight}, {kWidth - 1 - i % kWidth, 3}}, pen);
        if (i % 7 == 0) {
            made.Undo();
            made.Undo();
            made.Redo();
        }
    }
    made.Undo();
    made.Undo();
    std::vector<JournalRecord> compact = CompactJournal(made.Records());
    // The strokes beneath the clear have left undo's reach and go; so do
    // those taken back and replaced, and the undos and redos between.
    EXPECT_EQ(compact.front().kind, RecordKind::Clear);
    EXPECT_EQ(std::count_if(compact.begin(), compact.end(),
                            [](const JournalRecord& r) { return r.kind != RecordKind::Stroke; }),
              3);
    EXPECT_LT(compact.size() + 100, made.Records().size());
    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(compact);
    ExpectSameSteps(made, replayed);
}

// Past the depth, the steps beyond undo's reach are drawn straight onto the
// canvas: erasures, ink and fills among them follow the background as the
// history's fold does.
TEST(Journal, AWholeLessonReplaysAsItWasMade) {
    JournalLesson made(kWidth, kHeight);
    StrokePen pen = {0xFF102030, 2};
    StrokePen brush = {0x78806040, 3};
    for (int i = 0; i < 160; ++i) {
        CanvasPoint a = {(i * 7) % kWidth, (i * 5) % kHeight};
        CanvasPoint b = {(i * 11) % kWidth, (i * 3) % kHeight};
        if (i % 27 == 13) {
            made.Clear();
            continue;
        }
        switch (i % 9) {
            case 0:
                made.EraseAll();
                made.Stroke({a, b}, pen);
                break;
            case 1:
                // Over the stroke just drawn on the board.
                made.Erase({{((i - 1) * 7) % kWidth, ((i - 1) * 5) % kHeight},
                            {((i - 1) * 11) % kWidth, ((i - 1) * 3) % kHeight}},
                           3);
                break;
            case 2:
                made.Ink({{1, false, a, b, brush}, {2, true, b, a, {0, 2}}}, {});
                break;
            case 3:
                made.Shape(ShapeKind::Ellipse, a, {b}, pen);
                break;
            case 4:
                made.Undo();
                break;
            default:
                made.Stroke({a, b, {b.y, a.x}}, i % 2 ? pen : brush);
                break;
        }
    }
    made.Undo();
    JournalLesson whole(kWidth, kHeight);
    whole.ReplayAll(made.Records());
    JournalLesson byRecord(kWidth, kHeight);
    byRecord.ReplayAll(made.Records(), false);
    ExpectSameSteps(whole, byRecord);
    ExpectSameSteps(made, whole);
}

// Each page is compacted alone, past the depth on both, and the lesson
// comes back, made whole page by page, on the view and the pages it showed.
TEST(Journal, CompactionKeepsEveryPageAndThePageShown) {
    JournalLesson made(kWidth, kHeight);
    StrokePen pen = {0xFF112233, 2};
    made.Stroke({{1, 1}, {30, 20}}, pen);
    made.ShowView(BoardView::BlackBoard);
    for (int i = 0; i < 240; ++i) {
        if (i == 120) {
            made.NewPage();
        }
        made.Stroke({{i % kWidth, i % kHeight}, {kWidth - 1 - i % kWidth, 3 + i % 5}}, pen);
        if (i % 9 == 0) {
            made.Undo();
        }
    }
    made.PreviousPage();
    made.Undo();
    made.ShowView(BoardView::Desktop);
    std::vector<JournalRecord> compact = CompactJournal(made.Records());
    EXPECT_LT(compact.size() + 40, made.Records().size());
    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(compact);
    ExpectSameSteps(made, replayed);
}

// A lesson over two slide shows in turn, each cleared now and then, and a
// third whose handle comes back on another program: each show's pages
// compact alone, so the journal keeps only the steps within undo's reach of
// each page and the ink since its clear before them, however long the
// lesson and however often the shows take turns; and a compacted journal
// compacts to itself.
TEST(Journal, CompactionKeepsEachWindowsPagesAndHowTheyAreHandedOn) {
    constexpr WindowKey kShowA = {0x10010, 400}, kShowB = {0x20020, 512};
    constexpr WindowKey kShowC = {0x30030, 600}, kAfterC = {0x30030, 601};
    JournalLesson made(kWidth, kHeight);
    StrokePen pen = {0xFF112233, 2};
    made.Stroke({{0, 0}, {9, 9}}, pen);
    made.Beneath(kShowC);
    made.Stroke({{3, 0}, {3, 29}}, pen);
    made.NewPage();
    for (int i = 0; i < 1200; ++i) {
        made.Beneath(i % 20 < 10 ? kShowA : kShowB);
        made.Stroke({{i % kWidth, i % kHeight}, {kWidth - 1 - i % kWidth, 3 + i % 5}}, pen);
        if (i % 7 == 0) {
            made.Undo();
        }
        if (i % 50 == 45) {
            made.Clear();
        }
        if (i == 900) {
            made.NextPage();
        }
    }
    made.Beneath(kAfterC);
    made.Stroke({{30, 1}, {1, 25}}, pen);
    made.Beneath(kShowA);
    std::vector<JournalRecord> compact = CompactJournal(made.Records());
    EXPECT_GT(made.Records().size(), 1500u);
    EXPECT_LT(compact.size(), 4 * History::kDepth);
    EXPECT_EQ(CompactJournal(compact).size(), compact.size());

    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(made.Records());
    JournalLesson fromCompact(kWidth, kHeight);
    fromCompact.ReplayAll(compact);
    ExpectSameSteps(made, fromCompact);
    EXPECT_TRUE(
        SameWindowSets(replayed, fromCompact, [&] { ExpectSamePageSteps(replayed, fromCompact); }));
}

// A file from outside that names a new window in each record, and then
// turns between them: no more sets than the bound, and its compaction
// hands them out as the whole journal does, past the bound too.
TEST(Journal, AJournalOfEndlessWindowsMakesBoundedSets) {
    JournalLesson made(kWidth, kHeight);
    for (uint64_t handle = 1; handle <= WindowPageSets::kMaxSets + 300; ++handle) {
        made.Beneath({handle, 7});
        if (handle % 97 == 0) {
            made.Stroke({{int(handle % kWidth), 0}, {0, int(handle % kHeight)}}, {0xFF0000FF, 1});
        }
    }
    for (uint64_t handle = 1; handle <= 400; handle += 3) {
        made.Beneath({handle * 7 % (WindowPageSets::kMaxSets + 300), 7});
    }
    EXPECT_EQ(made.Windows().SetCount(), WindowPageSets::kMaxSets);
    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(made.Records());
    JournalLesson fromCompact(kWidth, kHeight);
    fromCompact.ReplayAll(CompactJournal(made.Records()));
    EXPECT_TRUE(SameWindowSets(replayed, fromCompact,
                               [&] { ExpectSamePageSteps(replayed, fromCompact); }));
}

TEST(Journal, CompactionLeavesGrowthAsItIs) {
    JournalLesson made(kWidth, kHeight);
    made.Stroke({{1, 1}, {2, 2}}, {0xFF0000FF, 1});
    made.Undo();
    made.Resize(60, 40);
    EXPECT_EQ(CompactJournal(made.Records()).size(), made.Records().size());
}

// A lesson drawn over two slide shows, which the crash leaves behind: the
// shows opened again are new windows, and the ink must come back over them.
TEST(Journal, NewWindowsAdoptTheInkOfTheRunBeforeAndKeepItThroughASecondCrash) {
    constexpr WindowKey kShowA = {0x10010, 400}, kShowB = {0x20020, 512};
    constexpr WindowKey kNewA = {0x30030, 600}, kNewB = {0x40040, 700}, kThird = {0x50050, 800};
    constexpr WindowKey kLaterA = {0x60060, 900}, kLaterB = {0x70070, 901},
                        kLaterThird = {0x80080, 902}, kLaterStill = {0x90090, 903};
    const auto none = [](const WindowKey&) { return false; };
    const StrokePen red = {0xFFFF0000, 1}, blue = {0xFF0000FF, 2};
    JournalLesson first(kWidth, kHeight);
    const std::vector<uint32_t> blank = first.Canvas();
    first.Beneath(kShowA);
    first.Stroke({{1, 1}, {20, 5}}, red);
    const std::vector<uint32_t> onA = first.Canvas();
    first.Beneath(kShowB);
    first.Stroke({{5, 20}, {30, 22}}, blue);
    const std::vector<uint32_t> onB = first.Canvas();

    JournalLesson second(kWidth, kHeight);
    second.ReplayAll(first.Records());
    second.Restored();
    EXPECT_EQ(second.Canvas(), onB) << "the ink shown when the run ended";
    second.Sweep(none);
    second.Beneath(kNewB);
    EXPECT_EQ(second.Canvas(), onB) << "the first window met takes the ink shown last";
    second.Beneath(kNewA);
    EXPECT_EQ(second.Canvas(), onA) << "the next takes the ink shown before";
    second.Beneath(kThird);
    EXPECT_EQ(second.Canvas(), blank) << "no orphan left: a new window starts blank";
    second.Beneath(kNewA);
    second.Stroke({{2, 28}, {38, 26}}, blue);
    const std::vector<uint32_t> onNewA = second.Canvas();
    second.Beneath(kNewB);
    EXPECT_EQ(second.Canvas(), onB);
    second.Beneath(kNewA);

    // A second crash: the journal holds both runs, and its replay gives
    // each window of the second the same pages.
    std::vector<JournalRecord> records = first.Records();
    records.insert(records.end(), second.Records().begin(), second.Records().end());
    JournalLesson third(kWidth, kHeight);
    third.ReplayAll(records);
    EXPECT_EQ(third.Canvas(), onNewA);
    using Ink = std::pair<WindowKey, std::vector<uint32_t>>;
    // The earlier run's show lost its pages to the window that adopted them.
    const Ink replayed[] = {{kNewB, onB}, {kThird, blank}, {kNewA, onNewA}, {kShowA, blank}};
    for (const auto& [window, ink] : replayed) {
        JournalLesson again(kWidth, kHeight);
        again.ReplayAll(records);
        again.Beneath(window);
        EXPECT_EQ(again.Canvas(), ink) << "window " << window.handle;
    }

    // And its windows' pages go to the windows after it, the one shown
    // last first.
    third.Restored();
    third.Sweep(none);
    const Ink adopted[] = {
        {kLaterA, onNewA}, {kLaterB, onB}, {kLaterThird, blank}, {kLaterStill, blank}};
    for (const auto& [window, ink] : adopted) {
        third.Beneath(window);
        EXPECT_EQ(third.Canvas(), ink) << "window " << window.handle;
    }
    EXPECT_EQ(third.Windows().SetCount(), 4u) << "the third show's set was adopted too";
}

// The bytes of a journal of three strokes, changed by `damage`.
struct DamageCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const std::vector<size_t>&)> damage;
    JournalStatus status;
    size_t recordsRead;
    // The same bytes as a lesson file opened from outside.
    LessonOpening opening;
};

// The record's bytes at `at` with their CRC made right again, so only the
// value itself is wrong.
void Reseal(std::vector<uint8_t>& bytes, size_t at) {
    uint32_t payload = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    size_t end = at + 5 + payload;
    uint32_t crc = Crc32(bytes.data() + at, end - at);
    for (int i = 0; i < 4; ++i) {
        bytes[end + i] = uint8_t(crc >> (8 * i));
    }
}

void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(value >> (8 * i));
    }
}

TEST(Journal, DamagedFilesGiveTheirOutcome) {
    // `starts` holds where each of the three records begins, and the end.
    const DamageCase cases[] = {
        {"whole", [](auto&, auto&) {}, JournalStatus::Whole, 3, LessonOpening::Whole},
        {"last record cut short", [](auto& bytes, auto&) { bytes.resize(bytes.size() - 7); },
         JournalStatus::TornTail, 2, LessonOpening::Partial},
        {"cut inside the length", [](auto& bytes, auto& starts) { bytes.resize(starts[2] + 2); },
         JournalStatus::TornTail, 2, LessonOpening::Partial},
        {"zeros after the last record",
         [](auto& bytes, auto&) { bytes.resize(bytes.size() + 4096, 0); }, JournalStatus::TornTail,
         3, LessonOpening::Partial},
        {"last record's bytes never written",
         [](auto& bytes, auto& starts) {
             std::fill(bytes.begin() + long(starts[2]) + 5, bytes.end(), 0);
         },
         JournalStatus::TornTail, 2, LessonOpening::Partial},
        {"header cut short", [](auto& bytes, auto&) { bytes.resize(12); }, JournalStatus::TornTail,
         0, LessonOpening::Unreadable},
        {"bad CRC in the middle", [](auto& bytes, auto& starts) { bytes[starts[1] + 12] ^= 0x40; },
         JournalStatus::Damaged, 1, LessonOpening::Partial},
        {"bad CRC of the last record", [](auto& bytes, auto&) { bytes.back() ^= 1; },
         JournalStatus::Damaged, 2, LessonOpening::Partial},
        {"huge count",
         [](auto& bytes, auto& starts) {
             Put(bytes, starts[1] + 13, 0xFFFFFFF0u);
             Reseal(bytes, starts[1]);
         },
         JournalStatus::Damaged, 1, LessonOpening::Partial},
        {"huge length", [](auto& bytes, auto& starts) { Put(bytes, starts[1], 0x7FFFFFFFu); },
         JournalStatus::Damaged, 1, LessonOpening::Partial},
        {"point beyond any screen",
         [](auto& bytes, auto& starts) {
             Put(bytes, starts[0] + 17, 0x40000000u);
             Reseal(bytes, starts[0]);
         },
         JournalStatus::Damaged, 0, LessonOpening::Unreadable},
        {"unknown kind",
         [](auto& bytes, auto& starts) {
             bytes[starts[2] + 4] = 99;
             Reseal(bytes, starts[2]);
         },
         JournalStatus::Damaged, 2, LessonOpening::Partial},
        {"header damaged", [](auto& bytes, auto&) { bytes[13] ^= 1; }, JournalStatus::Damaged, 0,
         LessonOpening::Unreadable},
        {"wrong version", [](auto& bytes, auto&) { bytes[8] = 2; }, JournalStatus::WrongVersion, 0,
         LessonOpening::OtherVersion},
        {"wrong magic", [](auto& bytes, auto&) { bytes[1] = 'X'; }, JournalStatus::NotAJournal, 0,
         LessonOpening::NotALesson},
        {"empty file", [](auto& bytes, auto&) { bytes.clear(); }, JournalStatus::NotAJournal, 0,
         LessonOpening::NotALesson},
    };
    std::vector<JournalRecord> records;
    std::vector<size_t> starts;
    std::vector<uint8_t> whole;
    AppendHeader(whole, {kWidth, kHeight, 96});
    for (int i = 0; i < 3; ++i) {
        starts.push_back(whole.size());
        JournalRecord stroke = MakeRecord(RecordKind::Stroke);
        stroke.clipWidth = kWidth;
        stroke.clipHeight = kHeight;
        stroke.steps = {{{i, i}, {}}, {{10, 20 + i}, {0xFF00FF00, 1 + i}}};
        AppendRecord(whole, stroke);
    }
    starts.push_back(whole.size());
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8_t> bytes = whole;
        test.damage(bytes, starts);
        JournalRead read = ReadJournal(bytes.data(), bytes.size());
        EXPECT_EQ(read.status, test.status);
        ASSERT_EQ(read.records.size(), test.recordsRead);
        EXPECT_EQ(read.goodBytes + read.lostBytes, bytes.size());
        EXPECT_EQ(JudgeLesson(read, false), test.opening);
        if (test.recordsRead > 0) {
            EXPECT_EQ(read.goodBytes, starts[test.recordsRead]);
            EXPECT_EQ(read.records.back().steps.back().pen.width, int(test.recordsRead));
        }
    }
}

// A file longer than the reader takes opens as far as it was read, and one
// of more records than any lesson holds stops at the bound, before memory
// for the rest is taken.
TEST(Journal, LessonFilesAreReadWithinTheirBounds) {
    std::vector<uint8_t> bytes;
    AppendHeader(bytes, {kWidth, kHeight, 96});
    JournalRecord stroke = MakeRecord(RecordKind::Stroke);
    stroke.clipWidth = kWidth;
    stroke.clipHeight = kHeight;
    stroke.steps = {{{1, 1}, {}}, {{10, 20}, {0xFF00FF00, 2}}};
    AppendRecord(bytes, stroke);
    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    EXPECT_EQ(JudgeLesson(read, true), LessonOpening::Partial);

    std::vector<uint8_t> undo;
    AppendRecord(undo, MakeRecord(RecordKind::Undo));
    bytes.reserve(bytes.size() + undo.size() * (kMaxJournalRecords + 1));
    for (size_t i = 0; i < kMaxJournalRecords; ++i) {
        bytes.insert(bytes.end(), undo.begin(), undo.end());
    }
    read = ReadJournal(bytes.data(), bytes.size());
    EXPECT_EQ(read.status, JournalStatus::Damaged);
    EXPECT_EQ(read.records.size(), kMaxJournalRecords);
    EXPECT_EQ(read.lostBytes, undo.size());
    EXPECT_EQ(JudgeLesson(read, false), LessonOpening::Partial);
}

}  // namespace
