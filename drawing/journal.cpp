#include "drawing/journal.h"

#include <algorithm>

#include <array>
#include <cstring>
#include <deque>
#include <utility>

namespace {

constexpr std::array<uint8_t, 8> kMagic = {0x89, 'Z', 'T', 'I', 'N', 'K', 0x0D, 0x0A};

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table = {};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutInt(std::vector<uint8_t>& out, int32_t value) {
    Put32(out, static_cast<uint32_t>(value));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Reads a payload front to back; any read past its end, or any value out
// of its bounds, marks it bad and reads zeros from then on.
class PayloadReader {
public:
    PayloadReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Good() const { return good_; }
    bool Done() const { return good_ && at_ == size_; }
    size_t Left() const { return size_ - at_; }

    uint8_t Byte() {
        if (!Need(1)) {
            return 0;
        }
        return data_[at_++];
    }
    uint32_t U32() {
        if (!Need(4)) {
            return 0;
        }
        uint32_t value = Get32(data_ + at_);
        at_ += 4;
        return value;
    }
    uint64_t U64() {
        uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    int32_t Int(int32_t low, int32_t high) {
        int32_t value = static_cast<int32_t>(U32());
        Check(value >= low && value <= high);
        return value;
    }
    // A count of items of `itemBytes` each that must all fit in what is
    // left: checked before anything is allocated for them.
    uint32_t Count(size_t itemBytes) {
        uint32_t count = U32();
        Check(count <= Left() / itemBytes);
        return good_ ? count : 0;
    }
    void Check(bool ok) { good_ = good_ && ok; }

private:
    bool Need(size_t bytes) {
        Check(Left() >= bytes);
        return good_;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool good_ = true;
};

constexpr size_t kStepBytes = 16;
constexpr size_t kInkItemBytes = 29;

bool HasActionPayload(RecordKind kind) {
    return kind == RecordKind::Stroke || kind == RecordKind::Shape || kind == RecordKind::Erase ||
           kind == RecordKind::Ink;
}

void PutPoint(std::vector<uint8_t>& out, CanvasPoint point) {
    PutInt(out, point.x);
    PutInt(out, point.y);
}

void PutPen(std::vector<uint8_t>& out, const StrokePen& pen) {
    Put32(out, pen.argb);
    PutInt(out, pen.width);
}

CanvasPoint GetPoint(PayloadReader& in) {
    int32_t x = in.Int(-kMaxJournalCoordinate, kMaxJournalCoordinate);
    int32_t y = in.Int(-kMaxJournalCoordinate, kMaxJournalCoordinate);
    return {x, y};
}

StrokePen GetPen(PayloadReader& in) {
    uint32_t argb = in.U32();
    return {argb, in.Int(0, kMaxJournalPenWidth)};
}

void PutPayload(std::vector<uint8_t>& out, const JournalRecord& record) {
    switch (record.kind) {
        case RecordKind::Stroke:
        case RecordKind::Shape:
        case RecordKind::Erase:
        case RecordKind::Ink:
            PutInt(out, record.clipWidth);
            PutInt(out, record.clipHeight);
            if (record.kind == RecordKind::Shape) {
                out.push_back(static_cast<uint8_t>(record.shape));
                out.push_back(record.dragged ? 1 : 0);
            }
            if (record.kind == RecordKind::Ink) {
                Put32(out, static_cast<uint32_t>(record.ink.size()));
                for (const InkItem& item : record.ink) {
                    Put32(out, item.contact);
                    out.push_back(item.erase ? 1 : 0);
                    PutPoint(out, item.from);
                    PutPoint(out, item.to);
                    PutPen(out, item.pen);
                }
                return;
            }
            Put32(out, static_cast<uint32_t>(record.steps.size()));
            for (const StrokeStep& step : record.steps) {
                PutPoint(out, step.at);
                PutPen(out, step.pen);
            }
            return;
        case RecordKind::ShowView:
            out.push_back(static_cast<uint8_t>(record.view));
            return;
        case RecordKind::Grow:
            PutInt(out, record.width);
            PutInt(out, record.height);
            return;
        case RecordKind::PageTurn:
        case RecordKind::NewPage:
            Put32(out, record.page);
            return;
        case RecordKind::DesktopWindow:
        case RecordKind::WindowAdopts:
            Put32(out, static_cast<uint32_t>(record.window));
            Put32(out, static_cast<uint32_t>(record.window >> 32));
            if (record.kind == RecordKind::WindowAdopts) {
                Put32(out, record.set);
            }
            return;
        case RecordKind::Clear:
        case RecordKind::EraseAll:
        case RecordKind::Undo:
        case RecordKind::Redo:
        case RecordKind::CleanExit:
            return;
    }
}

// The record in a payload whose CRC held; nothing when its kind is unknown
// or a value is out of bounds, which is damage too.
std::optional<JournalRecord> ParsePayload(uint8_t kind, const uint8_t* data, size_t size) {
    if (kind < static_cast<uint8_t>(RecordKind::Stroke) ||
        kind > static_cast<uint8_t>(RecordKind::WindowAdopts)) {
        return std::nullopt;
    }
    JournalRecord record;
    record.kind = static_cast<RecordKind>(kind);
    PayloadReader in(data, size);
    if (HasActionPayload(record.kind)) {
        record.clipWidth = in.Int(0, kMaxJournalSide);
        record.clipHeight = in.Int(0, kMaxJournalSide);
        if (record.kind == RecordKind::Shape) {
            uint8_t shape = in.Byte();
            in.Check(shape <= static_cast<uint8_t>(ShapeKind::Arrow));
            record.shape = static_cast<ShapeKind>(shape);
            uint8_t dragged = in.Byte();
            in.Check(dragged <= 1);
            record.dragged = dragged == 1;
        }
        if (record.kind == RecordKind::Ink) {
            uint32_t count = in.Count(kInkItemBytes);
            record.ink.reserve(count);
            for (uint32_t i = 0; i < count && in.Good(); ++i) {
                InkItem item;
                item.contact = in.U32();
                uint8_t erase = in.Byte();
                in.Check(erase <= 1);
                item.erase = erase == 1;
                item.from = GetPoint(in);
                item.to = GetPoint(in);
                item.pen = GetPen(in);
                record.ink.push_back(item);
            }
        } else {
            uint32_t count = in.Count(kStepBytes);
            // A shape is its press and its end; any stroke or erase drag
            // has its press.
            in.Check(record.kind == RecordKind::Shape ? count == 2 : count >= 1);
            record.steps.reserve(count);
            for (uint32_t i = 0; i < count && in.Good(); ++i) {
                CanvasPoint at = GetPoint(in);
                record.steps.push_back({at, GetPen(in)});
            }
        }
    } else if (record.kind == RecordKind::ShowView) {
        uint8_t view = in.Byte();
        in.Check(view <= static_cast<uint8_t>(BoardView::BlackBoard));
        record.view = static_cast<BoardView>(view);
    } else if (record.kind == RecordKind::Grow) {
        record.width = in.Int(1, kMaxJournalSide);
        record.height = in.Int(1, kMaxJournalSide);
    } else if (record.kind == RecordKind::PageTurn || record.kind == RecordKind::NewPage) {
        record.page = in.U32();
        in.Check(record.page < PageSet::kMaxPages);
    } else if (record.kind == RecordKind::DesktopWindow ||
               record.kind == RecordKind::WindowAdopts) {
        record.window = in.U64();
        if (record.kind == RecordKind::WindowAdopts) {
            // Bounded where it is replayed: by the sets handed out then.
            record.set = in.U32();
        }
    }
    if (!in.Done()) {
        return std::nullopt;
    }
    return record;
}

bool AllZero(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i]) {
            return false;
        }
    }
    return true;
}

JournalRecord RecordOfAction(const Action& action) {
    JournalRecord record;
    switch (action.kind) {
        case ActionKind::Shape:
            record.kind = RecordKind::Shape;
            break;
        case ActionKind::Erase:
            record.kind = RecordKind::Erase;
            break;
        case ActionKind::Ink:
            record.kind = RecordKind::Ink;
            break;
        default:
            record.kind = RecordKind::Stroke;
            break;
    }
    record.steps = action.steps;
    record.ink = action.ink;
    record.shape = action.shape;
    // The shape's area is empty until its end has been dragged once.
    record.dragged = !action.area.Empty();
    record.clipWidth = action.clipWidth;
    record.clipHeight = action.clipHeight;
    return record;
}

bool IsStep(RecordKind kind) {
    return kind >= RecordKind::Stroke && kind <= RecordKind::EraseAll;
}

bool CoversCanvas(RecordKind kind) {
    return kind == RecordKind::Clear || kind == RecordKind::EraseAll;
}

}  // namespace

JournalRecord MakeRecord(RecordKind kind) {
    JournalRecord record;
    record.kind = kind;
    return record;
}

JournalRecord ViewRecord(BoardView view) {
    JournalRecord record = MakeRecord(RecordKind::ShowView);
    record.view = view;
    return record;
}

std::optional<JournalRecord> TurnRecord(PageTurn turn, const PageSet& set) {
    uint32_t page = static_cast<uint32_t>(set.ShownIndex());
    switch (turn) {
        case PageTurn::Turned:
            return PageRecord(RecordKind::PageTurn, page);
        case PageTurn::Added:
            return PageRecord(RecordKind::NewPage, page);
        default:
            return std::nullopt;
    }
}

JournalRecord GrowRecord(int32_t width, int32_t height) {
    JournalRecord record = MakeRecord(RecordKind::Grow);
    record.width = width;
    record.height = height;
    return record;
}

JournalRecord PageRecord(RecordKind kind, uint32_t page) {
    JournalRecord record = MakeRecord(kind);
    record.page = page;
    return record;
}

JournalRecord WindowRecord(uint64_t window) {
    JournalRecord record = MakeRecord(RecordKind::DesktopWindow);
    record.window = window;
    return record;
}

JournalRecord AdoptionRecord(uint64_t window, uint32_t set) {
    JournalRecord record = MakeRecord(RecordKind::WindowAdopts);
    record.window = window;
    record.set = set;
    return record;
}

uint64_t JournalKeyOf(const WindowKey& window) {
    return uint64_t(window.process) << 32 | uint32_t(window.handle);
}

WindowKey WindowKeyOf(uint64_t key) {
    return {uint32_t(key), uint32_t(key >> 32)};
}

std::optional<JournalRecord> RecordOfOpenAction(const History& history) {
    const Action* open = history.OpenAction();
    if (!open) {
        return std::nullopt;
    }
    return RecordOfAction(*open);
}

std::optional<JournalRecord> CloseAndRecord(History& history, PixelView canvas,
                                            ActionPainter& painter) {
    std::optional<JournalRecord> record = RecordOfOpenAction(history);
    uint64_t kept = history.KeptActions();
    history.CloseStroke(canvas, painter);
    if (history.KeptActions() == kept) {
        return std::nullopt;
    }
    return record;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void AppendHeader(std::vector<uint8_t>& out, const JournalHeader& header) {
    size_t start = out.size();
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    out.push_back(static_cast<uint8_t>(kJournalVersion));
    out.push_back(static_cast<uint8_t>(kJournalVersion >> 8));
    out.push_back(static_cast<uint8_t>(kJournalHeaderBytes));
    out.push_back(0);
    PutInt(out, header.screenWidth);
    PutInt(out, header.screenHeight);
    PutInt(out, header.dpi);
    Put32(out, 0);
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

void AppendRecord(std::vector<uint8_t>& out, const JournalRecord& record) {
    size_t start = out.size();
    Put32(out, 0);
    out.push_back(static_cast<uint8_t>(record.kind));
    PutPayload(out, record);
    uint32_t payload = static_cast<uint32_t>(out.size() - start - 5);
    for (int i = 0; i < 4; ++i) {
        out[start + i] = static_cast<uint8_t>(payload >> (8 * i));
    }
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

JournalRead ReadJournal(const uint8_t* data, size_t size) {
    JournalRead read;
    if (size < kJournalHeaderBytes) {
        // A header cut short is a file made just before a power cut, with
        // nothing in it yet; anything else of that size is not ours.
        size_t shown = std::min(size, kMagic.size());
        if (size > 0 && std::memcmp(data, kMagic.data(), shown) == 0) {
            read.status = JournalStatus::TornTail;
        }
        read.lostBytes = size;
        return read;
    }
    read.lostBytes = size;
    if (std::memcmp(data, kMagic.data(), kMagic.size()) != 0) {
        return read;
    }
    if ((data[8] | data[9] << 8) != kJournalVersion) {
        read.status = JournalStatus::WrongVersion;
        return read;
    }
    if ((data[10] | data[11] << 8) != kJournalHeaderBytes ||
        Crc32(data, kJournalHeaderBytes - 4) != Get32(data + kJournalHeaderBytes - 4)) {
        read.status = JournalStatus::Damaged;
        return read;
    }
    PayloadReader header(data + 12, 16);
    read.header.screenWidth = header.Int(1, kMaxJournalSide);
    read.header.screenHeight = header.Int(1, kMaxJournalSide);
    read.header.dpi = header.Int(1, 9600);
    // Kept for a later version, which would have a number of its own.
    header.Check(header.U32() == 0);
    if (!header.Good()) {
        read.status = JournalStatus::Damaged;
        return read;
    }
    size_t at = kJournalHeaderBytes;
    read.goodBytes = at;
    read.status = JournalStatus::Whole;
    while (at < size) {
        size_t left = size - at;
        // Zeros to the end are a file extended before its data reached the
        // disk; a record that runs past the end was cut short. Either is
        // the last write torn, not damage.
        if (AllZero(data + at, left)) {
            read.status = JournalStatus::TornTail;
            break;
        }
        if (left < kRecordFrameBytes) {
            read.status = JournalStatus::TornTail;
            break;
        }
        uint32_t payload = Get32(data + at);
        if (payload > kMaxRecordPayload) {
            read.status = JournalStatus::Damaged;
            break;
        }
        size_t whole = kRecordFrameBytes + payload;
        if (whole > left) {
            read.status = JournalStatus::TornTail;
            break;
        }
        bool last = whole == left;
        if (Crc32(data + at, whole - 4) != Get32(data + at + whole - 4)) {
            // The last record with its CRC still zero was being written.
            bool torn = last && Get32(data + at + whole - 4) == 0;
            read.status = torn ? JournalStatus::TornTail : JournalStatus::Damaged;
            break;
        }
        std::optional<JournalRecord> record = ParsePayload(data[at + 4], data + at + 5, payload);
        if (!record) {
            read.status = JournalStatus::Damaged;
            break;
        }
        if (read.records.size() == kMaxJournalRecords) {
            read.status = JournalStatus::Damaged;
            break;
        }
        read.records.push_back(std::move(*record));
        at += whole;
        read.goodBytes = at;
    }
    read.lostBytes = size - read.goodBytes;
    return read;
}

size_t StepsIn(const std::vector<JournalRecord>& records) {
    return size_t(std::count_if(records.begin(), records.end(), [](const JournalRecord& record) {
        return record.kind >= RecordKind::Stroke && record.kind <= RecordKind::EraseAll;
    }));
}

LessonOpening JudgeLesson(const JournalRead& read, bool cutShort) {
    switch (read.status) {
        case JournalStatus::NotAJournal:
            return LessonOpening::NotALesson;
        case JournalStatus::WrongVersion:
            return LessonOpening::OtherVersion;
        case JournalStatus::Whole:
            return cutShort ? LessonOpening::Partial : LessonOpening::Whole;
        case JournalStatus::TornTail:
        case JournalStatus::Damaged:
            break;
    }
    // A lesson cut short before its first step has nothing to give.
    return StepsIn(read.records) > 0 ? LessonOpening::Partial : LessonOpening::Unreadable;
}

bool ReplayRecord(const JournalRecord& record, History& history, PixelView canvas,
                  ActionPainter& painter) {
    // An action draws on what the screen showed when it was made.
    PixelView shown = canvas;
    shown.shownWidth = record.clipWidth;
    shown.shownHeight = record.clipHeight;
    switch (record.kind) {
        case RecordKind::Stroke: {
            history.OpenStroke(shown, painter, record.steps.front().at);
            Action segment;
            segment.kind = ActionKind::Stroke;
            segment.clipWidth = record.clipWidth;
            segment.clipHeight = record.clipHeight;
            for (size_t i = 1; i < record.steps.size(); ++i) {
                segment.steps = {record.steps[i - 1], record.steps[i]};
                painter.Paint(segment);
                history.ExtendStroke(record.steps[i].at, record.steps[i].pen);
            }
            history.CloseStroke(shown, painter);
            return true;
        }
        case RecordKind::Shape:
            history.OpenShape(shown, painter, record.shape, record.steps.front().at,
                              record.steps.back().pen);
            if (record.dragged) {
                history.DragShape(shown, painter, record.steps.back().at);
            }
            history.CloseStroke(shown, painter);
            return true;
        case RecordKind::Erase:
            history.OpenErase(shown, painter, record.steps.front().at,
                              record.steps.front().pen.width);
            for (size_t i = 1; i < record.steps.size(); ++i) {
                history.ExtendErase(shown, record.steps[i].at);
            }
            history.CloseStroke(shown, painter);
            return true;
        case RecordKind::Ink:
            history.OpenInk(shown, painter);
            for (const InkItem& item : record.ink) {
                if (item.erase) {
                    history.InkErase(shown, painter, item.contact, item.from, item.to,
                                     item.pen.width);
                } else {
                    history.InkSegment(shown, painter, item.contact, item.from, item.to, item.pen);
                }
            }
            history.CloseStroke(shown, painter);
            return true;
        case RecordKind::Clear:
            history.Clear(canvas, painter);
            return true;
        case RecordKind::EraseAll:
            history.EraseAll(canvas, painter);
            return true;
        case RecordKind::Undo:
            history.Undo(canvas, painter);
            return true;
        case RecordKind::Redo:
            history.Redo(canvas, painter);
            return true;
        case RecordKind::Grow:
        case RecordKind::ShowView:
        case RecordKind::PageTurn:
        case RecordKind::NewPage:
        case RecordKind::DesktopWindow:
        case RecordKind::WindowAdopts:
        case RecordKind::CleanExit:
            return false;
    }
    return false;
}

// A turn is made as the user made it, one page at a time: a turn the
// journal holds is always to a page beside the one shown, and a walk
// serves a hostile file's jump as well.
bool ReplayRecord(const JournalRecord& record, ViewPages& pages, PixelView canvas,
                  ActionPainter& painter) {
    switch (record.kind) {
        case RecordKind::ShowView:
            pages.ShowView(canvas, painter, record.view);
            return true;
        case RecordKind::PageTurn: {
            if (record.page >= pages.Shown().Count()) {
                return false;
            }
            while (pages.Shown().ShownIndex() != record.page) {
                PageTurn turn = pages.Shown().ShownIndex() < record.page
                                    ? pages.Next(canvas, painter)
                                    : pages.Previous(canvas, painter);
                if (turn != PageTurn::Turned) {
                    return false;
                }
            }
            return true;
        }
        case RecordKind::NewPage:
            return record.page == pages.Shown().Count() &&
                   pages.Add(canvas, painter) == PageTurn::Added;
        default:
            return ReplayRecord(record, pages.ShownPage(), canvas, painter);
    }
}

bool ReplayWindowRecord(const JournalRecord& record, WindowPages& windows, ViewPages& pages,
                        PixelView canvas, ActionPainter& painter) {
    if (record.kind != RecordKind::DesktopWindow && record.kind != RecordKind::WindowAdopts) {
        return false;
    }
    WindowKey window = WindowKeyOf(record.window);
    if (record.kind == RecordKind::WindowAdopts) {
        windows.Adopt(window, record.set);
    }
    windows.Follow(pages, canvas, painter, window);
    return true;
}

namespace {

// The lesson as the history holds it, followed over records that hold only
// kept steps, and undos and redos that did something: the steps folded
// beyond the depth, those that can be taken back, and those that can be
// done again, each in its order. Nothing for turns of views or pages, or
// records of a grown canvas.
struct LessonParts {
    std::vector<const JournalRecord*> folded;
    std::deque<const JournalRecord*> done;
    std::vector<const JournalRecord*> undone;
    const JournalRecord* exit = nullptr;
};

std::optional<LessonParts> SplitLesson(const std::vector<const JournalRecord*>& records) {
    LessonParts parts;
    for (size_t i = 0; i < records.size(); ++i) {
        const JournalRecord& record = *records[i];
        if (record.kind == RecordKind::CleanExit && i + 1 == records.size()) {
            parts.exit = &record;
        } else if (record.kind == RecordKind::Undo) {
            if (!parts.done.empty()) {
                parts.undone.push_back(parts.done.back());
                parts.done.pop_back();
            }
        } else if (record.kind == RecordKind::Redo) {
            if (!parts.undone.empty()) {
                parts.done.push_back(parts.undone.back());
                parts.undone.pop_back();
            }
        } else if (IsStep(record.kind)) {
            parts.undone.clear();
            parts.done.push_back(&record);
            if (parts.done.size() > History::kDepth) {
                // A fold of a step over the whole canvas leaves nothing of
                // what was beneath it.
                if (CoversCanvas(parts.done.front()->kind)) {
                    parts.folded.clear();
                }
                parts.folded.push_back(parts.done.front());
                parts.done.pop_front();
            }
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

// One view's pages, or one window's desktop pages: the records that act on
// each, in the order the pages were made, and the page shown at the end.
struct PagesMade {
    std::vector<std::vector<const JournalRecord*>> pages = {{}};
    uint32_t shown = 0;

    bool Untouched() const { return pages.size() == 1 && pages.front().empty(); }
};

// A record of the desktop's window that changed which sets there are or
// who owns one; `created`: the set it handed out new, if it did.
struct WindowChange {
    const JournalRecord* record;
    std::optional<size_t> created;
};

// The lesson's records sorted by the page they act on, and where the views
// stood at its end. The desktop's pages are those of the window named last
// (WindowPages::Follow): each set by its number, the first holding also
// those drawn before any window was named. A record that only names again
// the window that owns a set changes nothing but which set shows and which
// was wanted last, so `windows` holds the others alone, and `wanted` the
// sets owned at the end, wanted last at the back: the set shown, and the
// order in which a restore hands them on. Nothing for records of a grown
// canvas, and for turns that name no page (a damaged file's).
struct PagedLesson {
    std::vector<PagesMade> desktops = {PagesMade{}};
    std::array<PagesMade, 2> boards;
    BoardView view = BoardView::Desktop;
    std::vector<WindowChange> windows;
    std::vector<WindowKey> wanted;
    const JournalRecord* exit = nullptr;

    PagesMade& Of(BoardView shown, size_t desktop) {
        return shown == BoardView::Desktop ? desktops[desktop]
                                           : boards[static_cast<size_t>(shown) - 1];
    }
};

// The sets of the desktop's windows as a replay hands them out: the same
// calls, on keys alone.
class WindowsMet {
public:
    // Follows `record`'s window; its change, where it made one.
    std::optional<WindowChange> Follow(const JournalRecord& record) {
        WindowKey window = WindowKeyOf(record.window);
        bool owned = false;
        for (size_t set = 0; set < owners_.Count(); ++set) {
            owned = owned || owners_.OwnerOf(set) == window;
        }
        if (record.kind == RecordKind::WindowAdopts) {
            owners_.Adopt(window, record.set);
        }
        size_t count = owners_.Count();
        shown_ = owners_.SetOf(window);
        wanted_.resize(owners_.Count());
        wanted_[shown_] = ++wants_;
        if (owned && record.kind == RecordKind::DesktopWindow) {
            return std::nullopt;
        }
        return WindowChange{&record,
                            count < owners_.Count() ? std::optional(shown_) : std::nullopt};
    }

    size_t Shown() const { return shown_; }
    size_t Count() const { return owners_.Count(); }

    // The owners of the sets owned, wanted last at the back.
    std::vector<WindowKey> Wanted() const {
        std::vector<size_t> sets;
        for (size_t set = 0; set < owners_.Count(); ++set) {
            if (owners_.OwnerOf(set)) {
                sets.push_back(set);
            }
        }
        std::sort(sets.begin(), sets.end(),
                  [&](size_t a, size_t b) { return wanted_[a] < wanted_[b]; });
        std::vector<WindowKey> owners;
        for (size_t set : sets) {
            owners.push_back(*owners_.OwnerOf(set));
        }
        return owners;
    }

private:
    WindowPageSets owners_;
    std::vector<uint64_t> wanted_;
    uint64_t wants_ = 0;
    size_t shown_ = 0;
};

std::optional<PagedLesson> SplitPages(const std::vector<JournalRecord>& records) {
    PagedLesson lesson;
    WindowsMet windows;
    for (size_t i = 0; i < records.size(); ++i) {
        const JournalRecord& record = records[i];
        PagesMade& made = lesson.Of(lesson.view, windows.Shown());
        if (record.kind == RecordKind::CleanExit && i + 1 == records.size()) {
            lesson.exit = &record;
        } else if (IsStep(record.kind) || record.kind == RecordKind::Undo ||
                   record.kind == RecordKind::Redo) {
            made.pages[made.shown].push_back(&record);
        } else if (record.kind == RecordKind::ShowView) {
            lesson.view = record.view;
        } else if (record.kind == RecordKind::PageTurn && record.page < made.pages.size()) {
            made.shown = record.page;
        } else if (record.kind == RecordKind::NewPage && record.page == made.pages.size()) {
            made.pages.emplace_back();
            made.shown = record.page;
        } else if (record.kind == RecordKind::DesktopWindow ||
                   record.kind == RecordKind::WindowAdopts) {
            if (std::optional<WindowChange> change = windows.Follow(record)) {
                lesson.windows.push_back(*change);
            }
            lesson.desktops.resize(std::max<size_t>(windows.Count(), 1));
        } else {
            return std::nullopt;
        }
    }
    if (!lesson.windows.empty()) {
        lesson.wanted = windows.Wanted();
    }
    return lesson;
}

// The records that make the history's steps again after its base: those
// that can be taken back, then those that can be done again, done and then
// taken back in turn.
std::vector<JournalRecord> RecordsAfterBase(const LessonParts& parts) {
    std::vector<JournalRecord> records;
    for (const JournalRecord* record : parts.done) {
        records.push_back(*record);
    }
    for (auto it = parts.undone.rbegin(); it != parts.undone.rend(); ++it) {
        records.push_back(**it);
    }
    for (size_t i = 0; i < parts.undone.size(); ++i) {
        records.push_back(MakeRecord(RecordKind::Undo));
    }
    return records;
}

void FillCanvas(PixelView canvas, uint32_t value) {
    std::fill_n(canvas.pixels, size_t(canvas.width) * size_t(canvas.height), value);
}

// Draws a kept step over the canvas as the history draws it again from its
// base, and follows the background: the painter's kinds through the
// painter, the rest by the history's arithmetic, nothing beyond the step's
// clip.
void DrawStep(const JournalRecord& record, PixelView canvas, ActionPainter& painter,
              Background& background) {
    Action action;
    action.clipWidth = record.clipWidth;
    action.clipHeight = record.clipHeight;
    int clipWidth = std::min(record.clipWidth, canvas.width);
    int clipHeight = std::min(record.clipHeight, canvas.height);
    switch (record.kind) {
        case RecordKind::Stroke:
            action.kind = ActionKind::Stroke;
            action.steps = record.steps;
            painter.Paint(action);
            return;
        case RecordKind::Shape:
            if (record.dragged) {
                action.kind = ActionKind::Shape;
                action.shape = record.shape;
                action.steps = record.steps;
                painter.Paint(action);
            }
            return;
        case RecordKind::Erase:
            for (size_t i = 0; i < record.steps.size(); ++i) {
                EraseSegment(canvas.pixels, canvas.width, canvas.height,
                             record.steps[i ? i - 1 : 0].at, record.steps[i].at,
                             record.steps[i].pen.width, background.pixel, clipWidth, clipHeight);
            }
            return;
        case RecordKind::Ink:
            for (const InkItem& item : record.ink) {
                if (item.erase) {
                    EraseSegment(canvas.pixels, canvas.width, canvas.height, item.from, item.to,
                                 item.pen.width, background.pixel, clipWidth, clipHeight);
                    continue;
                }
                action.kind = ActionKind::Stroke;
                action.steps = {{item.from, {}}, {item.to, item.pen}};
                painter.Paint(action);
            }
            return;
        case RecordKind::Clear:
            action.kind = ActionKind::Clear;
            action.clipWidth = canvas.width;
            action.clipHeight = canvas.height;
            painter.Paint(action);
            background = BackgroundOf(BoardView::Desktop);
            return;
        case RecordKind::EraseAll:
            background = BackgroundOf(background.view);
            FillCanvas(canvas, background.pixel);
            return;
        default:
            return;
    }
}

}  // namespace

namespace {

// A page's steps made again over a canvas that holds only its background,
// with its history started afresh.
void ReplayPage(const LessonParts& parts, History& history, PixelView canvas,
                ActionPainter& painter, size_t patchBudgetFloor) {
    Background background = history.CurrentBackground();
    PixelView whole = canvas;
    whole.shownWidth = canvas.width;
    whole.shownHeight = canvas.height;
    for (const JournalRecord* record : parts.folded) {
        DrawStep(*record, whole, painter, background);
    }
    history = History(patchBudgetFloor, background);
    for (const JournalRecord& record : RecordsAfterBase(parts)) {
        ReplayRecord(record, history, canvas, painter);
    }
}

}  // namespace

// The pages are made in their order, each whole, and each view then turns
// to the page it showed. A new page refused (memory ran out) ends it there.
bool ReplayWholeLesson(const std::vector<JournalRecord>& records, ViewPages& pages,
                       PixelView canvas, ActionPainter& painter, size_t patchBudgetFloor) {
    std::optional<PagedLesson> lesson = SplitPages(records);
    if (!lesson || !lesson->windows.empty()) {
        return false;
    }
    for (BoardView view : {BoardView::Desktop, BoardView::WhiteBoard, BoardView::BlackBoard}) {
        const PagesMade& made = lesson->Of(view, 0);
        if (made.Untouched()) {
            continue;
        }
        pages.ShowView(canvas, painter, view);
        for (size_t page = 0; page < made.pages.size(); ++page) {
            if (page > 0 && pages.Add(canvas, painter) != PageTurn::Added) {
                return true;
            }
            ReplayPage(*SplitLesson(made.pages[page]), pages.ShownPage(), canvas, painter,
                       patchBudgetFloor);
        }
        ReplayRecord(PageRecord(RecordKind::PageTurn, made.shown), pages, canvas, painter);
    }
    pages.ShowView(canvas, painter, lesson->view);
    return true;
}

namespace {

// A view's pages, or a window's, made again on the view shown: each page's
// steps compacted alone, then a turn back to the page it showed.
void AppendPages(const PagesMade& made, std::vector<JournalRecord>& compact) {
    for (size_t page = 0; page < made.pages.size(); ++page) {
        if (page > 0) {
            compact.push_back(PageRecord(RecordKind::NewPage, static_cast<uint32_t>(page)));
        }
        std::optional<LessonParts> parts = SplitLesson(made.pages[page]);
        for (const JournalRecord* record : parts->folded) {
            compact.push_back(*record);
        }
        std::vector<JournalRecord> rest = RecordsAfterBase(*parts);
        compact.insert(compact.end(), rest.begin(), rest.end());
    }
    if (made.shown + 1 != made.pages.size()) {
        compact.push_back(PageRecord(RecordKind::PageTurn, made.shown));
    }
}

}  // namespace

// On the desktop, each window's set is made whole as soon as it is handed
// out, before a later window could close it, and the windows are named in
// the order they were last wanted; then the boards, and the view shown.
std::vector<JournalRecord> CompactJournal(const std::vector<JournalRecord>& records) {
    std::optional<PagedLesson> lesson = SplitPages(records);
    if (!lesson) {
        return records;
    }
    std::vector<JournalRecord> compact;
    // The first set holds the pages drawn before any window was named, and
    // the first window named takes them.
    AppendPages(lesson->desktops.front(), compact);
    for (const WindowChange& change : lesson->windows) {
        compact.push_back(*change.record);
        if (change.created && *change.created > 0) {
            AppendPages(lesson->desktops[*change.created], compact);
        }
    }
    for (const WindowKey& window : lesson->wanted) {
        compact.push_back(WindowRecord(JournalKeyOf(window)));
    }
    BoardView shownView = BoardView::Desktop;
    for (BoardView view : {BoardView::WhiteBoard, BoardView::BlackBoard}) {
        const PagesMade& made = lesson->Of(view, 0);
        if (made.Untouched()) {
            continue;
        }
        compact.push_back(ViewRecord(view));
        shownView = view;
        AppendPages(made, compact);
    }
    if (shownView != lesson->view) {
        compact.push_back(ViewRecord(lesson->view));
    }
    if (lesson->exit) {
        compact.push_back(*lesson->exit);
    }
    return compact;
}
