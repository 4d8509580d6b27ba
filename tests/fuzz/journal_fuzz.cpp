// Lessons made at random, written through the journal, read back and
// replayed against the history that made them (the reader on any bytes at
// all is lesson_file_fuzz's).
//
// A lesson: strokes, shapes, erase drags, several contacts' ink with some
// taken back, clears, erasures of all ink, undos, redos, turns between
// views, page turns, new pages, windows beneath that come, close and,
// after a restore, adopt the sets of the windows before, and changes of
// the screen's size on a canvas whose patches' budget is one canvas. Its
// journal replayed record by record, and whole, and its compacted journal
// replayed, give the same views and pages, shown where they were, the same
// windows' sets, and on every page the same canvas and the same canvases
// all the way back and forward (every set of the compacted journal's
// windows as the whole one's, and handed on alike after a restore); cut
// short anywhere, it reads as torn with every record before the cut.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/unit/journal_lesson.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "journal_fuzz: %s\n", what);
        std::abort();
    }
}

CanvasPoint Point(FuzzedDataProvider& input) {
    int x = input.ConsumeIntegralInRange(-3, kWidth + 8);
    return {x, input.ConsumeIntegralInRange(-3, kHeight + 6)};
}

StrokePen Pen(FuzzedDataProvider& input) {
    uint32_t argb = input.ConsumeIntegral<uint32_t>();
    return {argb, input.ConsumeIntegralInRange(1, 4)};
}

std::vector<CanvasPoint> Points(FuzzedDataProvider& input) {
    std::vector<CanvasPoint> points(input.ConsumeIntegralInRange(1, 6));
    for (CanvasPoint& point : points) {
        point = Point(input);
    }
    return points;
}

// The windows a lesson has met and that are still open. A window that
// closes never comes back under the same key, as none does on the
// platform: each new one has a process of its own.
struct Windows {
    std::vector<WindowKey> open;
    uint32_t processes = 0;
};

WindowKey WindowBeneath(FuzzedDataProvider& input, Windows& windows) {
    size_t pick = input.ConsumeIntegralInRange<size_t>(0, windows.open.size() + 1);
    if (pick < windows.open.size()) {
        return windows.open[pick];
    }
    if (pick == windows.open.size()) {
        // The bare desktop, which never closes.
        return {};
    }
    // A handle of a few, so that one comes back on another process.
    WindowKey window = {input.ConsumeIntegralInRange<uint64_t>(1, 4), ++windows.processes};
    windows.open.erase(
        std::remove_if(windows.open.begin(), windows.open.end(),
                       [&](const WindowKey& open) { return open.handle == window.handle; }),
        windows.open.end());
    windows.open.push_back(window);
    return window;
}

void CloseSome(FuzzedDataProvider& input, Windows& windows, JournalLesson& lesson) {
    std::vector<WindowKey> open;
    for (const WindowKey& window : windows.open) {
        if (input.ConsumeBool()) {
            open.push_back(window);
        }
    }
    windows.open = open;
    lesson.Sweep([&](const WindowKey& window) {
        return std::find(open.begin(), open.end(), window) != open.end();
    });
}

void MakeStep(FuzzedDataProvider& input, JournalLesson& lesson, Windows& windows) {
    switch (input.ConsumeIntegralInRange(0, 18)) {
        case 0:
        case 1:
            lesson.Stroke(Points(input), Pen(input));
            break;
        case 2: {
            auto kind = static_cast<ShapeKind>(input.ConsumeIntegralInRange(0, 3));
            CanvasPoint from = Point(input);
            std::vector<CanvasPoint> drags = Points(input);
            if (input.ConsumeBool()) {
                drags.clear();
            }
            lesson.Shape(kind, from, drags, Pen(input));
            break;
        }
        case 3:
            lesson.Erase(Points(input), input.ConsumeIntegralInRange(1, 6));
            break;
        case 4: {
            std::vector<InkItem> pieces(input.ConsumeIntegralInRange(1, 5));
            for (InkItem& piece : pieces) {
                piece.contact = input.ConsumeIntegralInRange(1, 3);
                piece.erase = input.ConsumeIntegralInRange(0, 3) == 0;
                piece.from = Point(input);
                piece.to = Point(input);
                piece.pen = Pen(input);
            }
            std::vector<uint32_t> takenBack;
            if (input.ConsumeBool()) {
                takenBack.push_back(input.ConsumeIntegralInRange(1, 3));
            }
            lesson.Ink(pieces, takenBack);
            break;
        }
        case 5:
            lesson.Clear();
            break;
        case 6:
            lesson.ShowView(static_cast<BoardView>(input.ConsumeIntegralInRange(0, 2)));
            break;
        case 7:
            lesson.EraseAll();
            break;
        case 8:
        case 9:
            lesson.Undo();
            break;
        case 10:
            lesson.Redo();
            break;
        case 11:
            if (input.ConsumeIntegralInRange(0, 7) == 0) {
                lesson.Resize(input.ConsumeIntegralInRange(8, kWidth + 6),
                              input.ConsumeIntegralInRange(6, kHeight + 4));
            }
            break;
        case 12:
            lesson.NextPage();
            break;
        case 13:
            lesson.PreviousPage();
            break;
        case 14:
            lesson.NewPage();
            break;
        case 15:
            lesson.Beneath(WindowBeneath(input, windows));
            break;
        case 16:
            CloseSome(input, windows, lesson);
            break;
        case 17:
            if (input.ConsumeIntegralInRange(0, 3) == 0) {
                lesson.Restored();
            }
            break;
        default:
            break;
    }
}

void RequireSamePageSteps(JournalLesson& made, JournalLesson& replayed) {
    Require(made.Canvas() == replayed.Canvas(), "the same canvas");
    Require(made.HistoryOf().UndoDepth() == replayed.HistoryOf().UndoDepth(), "the same UndoDepth");
    Require(made.HistoryOf().RedoDepth() == replayed.HistoryOf().RedoDepth(), "the same RedoDepth");
    size_t back = made.HistoryOf().UndoDepth();
    for (size_t i = 0; i < back; ++i) {
        made.Undo();
        replayed.Undo();
        Require(made.Canvas() == replayed.Canvas(), "made.Canvas() == replayed.Canvas()");
    }
    for (size_t i = 0; i < back; ++i) {
        made.Redo();
        replayed.Redo();
        Require(made.Canvas() == replayed.Canvas(), "made.Canvas() == replayed.Canvas()");
    }
}

// A window's set is the same in both, unless it closed in `made`, which a
// journal does not hold.
void RequireSameWindows(const WindowPages& made, const WindowPages& replayed) {
    Require(made.SetCount() == replayed.SetCount(), "the same count of windows' sets");
    for (size_t set = 0; set < made.SetCount(); ++set) {
        std::optional<WindowKey> owner = made.OwnerOf(set);
        Require(!owner || replayed.OwnerOf(set) == owner, "the same window owns each set");
    }
}

void RequireSameSteps(JournalLesson& made, JournalLesson& replayed) {
    RequireSameWindows(made.Windows(), replayed.Windows());
    Require(SamePages(made.Pages(), replayed.Pages()), "the same views and pages");
    Require(made.Canvas() == replayed.Canvas(), "the same canvas shown");
    OnEveryPage(made, replayed, [&] { RequireSamePageSteps(made, replayed); });
}

std::vector<uint8_t> Encode(const std::vector<JournalRecord>& records) {
    std::vector<uint8_t> bytes;
    AppendHeader(bytes, {kWidth, kHeight, 96});
    for (const JournalRecord& record : records) {
        AppendRecord(bytes, record);
    }
    return bytes;
}

void Lesson(FuzzedDataProvider& input) {
    JournalLesson made(kWidth, kHeight);
    Windows windows;
    while (input.remaining_bytes() > 0 && made.Records().size() < 400) {
        MakeStep(input, made, windows);
    }
    std::vector<uint8_t> bytes = Encode(made.Records());
    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    Require(read.status == JournalStatus::Whole, "read.status == JournalStatus::Whole");
    Require(read.records.size() == made.Records().size(),
            "read.records.size() == made.Records().size()");

    size_t cut = kJournalHeaderBytes +
                 (bytes.size() - kJournalHeaderBytes) * (made.Records().size() % 97) / 97;
    JournalRead torn = ReadJournal(bytes.data(), cut);
    Require(torn.status != JournalStatus::Damaged && torn.status != JournalStatus::NotAJournal,
            "torn.status != JournalStatus::Damaged && torn.status != JournalStatus::NotAJournal");
    Require(torn.records.size() <= read.records.size(),
            "torn.records.size() <= read.records.size()");

    JournalLesson replayed(kWidth, kHeight);
    replayed.ReplayAll(read.records, false);
    JournalLesson whole(kWidth, kHeight);
    whole.ReplayAll(read.records);
    JournalLesson compacted(kWidth, kHeight);
    compacted.ReplayAll(CompactJournal(read.records));
    // All the way back and forward again leaves the lesson as it was.
    RequireSameSteps(made, replayed);
    RequireSameSteps(made, whole);
    RequireSameSteps(made, compacted);
    // What the journal cannot hold (windows that closed) aside, the
    // compacted journal gives every window's set as the whole one does.
    Require(SameWindowSets(replayed, compacted,
                           [&] { RequireSamePageSteps(replayed, compacted); }),
            "the same windows' sets, owners and adoptions after a restore");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    Lesson(input);
    return 0;
}
