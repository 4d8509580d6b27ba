#include "settings/journal_file.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <utility>

#include "base/guarded.h"
#include "base/temporary_file.h"
#include "state/app_state.h"

namespace {

constexpr const wchar_t* kJournalName = L"Zintora.journal";
constexpr const wchar_t* kLastLessonName = L"Zintora.last.journal";
constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// A file handle closed whatever path the caller takes, unless let go.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (Valid()) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

JournalState& Journal() {
    return gApp.journal;
}

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The folder of the executable, where config.ini is.
std::wstring ProgramFolder() {
    wchar_t module[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return FolderOf(std::wstring(module, length));
}

// The program's own folder under the user's local application data, made
// where it is missing; empty where there is none.
std::wstring LocalDataFolder() {
    wchar_t base[MAX_PATH];
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base))) {
        return {};
    }
    std::wstring folder = std::wstring(base) + L"\\Zintora";
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return {};
    }
    return folder;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether a file can be made in the folder: one is made and goes at once.
bool Writable(const std::wstring& folder) {
    std::wstring probe = folder + L"\\Zintora.journal.probe";
    FileHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.Valid();
}

// Beside config.ini where a journal or a last lesson lies there or the
// folder can be written; else under the local application data.
std::wstring FindJournalPath() {
    std::wstring beside = ProgramFolder();
    if (!beside.empty() && (Exists(beside + L"\\" + kJournalName) ||
                            Exists(beside + L"\\" + kLastLessonName) || Writable(beside))) {
        return beside + L"\\" + kJournalName;
    }
    std::wstring local = LocalDataFolder();
    return local.empty() ? std::wstring() : local + L"\\" + kJournalName;
}

std::wstring LastLessonPath() {
    return FolderOf(Journal().path) + L"\\" + kLastLessonName;
}

// A name beside the journal that no file has: the time, and a number
// where two come in one second.
std::wstring AsidePath() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring path;
    for (int n = 0; n < 1000; ++n) {
        wchar_t name[80];
        swprintf(name, sizeof name / sizeof name[0], L"\\Zintora.damaged-%04u%02u%02u-%02u%02u%02u",
                 now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
        path =
            FolderOf(Journal().path) + name + (n ? L"-" + std::to_wstring(n) : L"") + L".journal";
        if (!Exists(path)) {
            break;
        }
    }
    return path;
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SeekTo(HANDLE file, uint64_t at) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(at);
    return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) != FALSE;
}

// The first `limit` bytes of the open file, from its start.
std::vector<uint8_t> ReadAll(HANDLE file, size_t limit, size_t& total) {
    LARGE_INTEGER size = {};
    total = 0;
    if (!GetFileSizeEx(file, &size) || !SeekTo(file, 0)) {
        return {};
    }
    total = static_cast<size_t>(std::min<LONGLONG>(size.QuadPart, LONGLONG(SIZE_MAX)));
    std::vector<uint8_t> bytes(std::min(total, limit));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr) || read == 0) {
            break;
        }
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

// Shared for writing too: the flusher holds a handle of its own.
HANDLE OpenForWriting(const std::wstring& path, DWORD disposition) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The flusher's thread: each time it is woken it sends the journal through
// to the disk, through a handle of its own, so the window's thread never
// waits on the disk while a stroke is drawn: writes through one handle do
// not wait for a flush through another.
DWORD WINAPI RunFlusher(void* state) {
    auto* journal = static_cast<JournalState*>(state);
    HANDLE events[] = {journal->flusherStop, journal->flushWanted};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        FlushFileBuffers(journal->flushFile);
    }
    return 0;
}

void StopFlusher() {
    JournalState& journal = Journal();
    if (journal.flusher) {
        SetEvent(journal.flusherStop);
        WaitForSingleObject(journal.flusher, INFINITE);
        CloseHandle(journal.flusher);
        journal.flusher = nullptr;
    }
    for (HANDLE* event : {&journal.flusherStop, &journal.flushWanted}) {
        if (*event) {
            CloseHandle(*event);
            *event = nullptr;
        }
    }
    if (journal.flushFile != INVALID_HANDLE_VALUE) {
        CloseHandle(journal.flushFile);
        journal.flushFile = INVALID_HANDLE_VALUE;
    }
}

// Starts the flusher where none runs; false where it cannot be.
bool StartFlusher() {
    JournalState& journal = Journal();
    if (journal.flusher) {
        return true;
    }
    journal.flushFile = OpenForWriting(journal.path, OPEN_EXISTING);
    journal.flusherStop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    journal.flushWanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (journal.flushFile != INVALID_HANDLE_VALUE && journal.flusherStop && journal.flushWanted) {
        journal.flusher = CreateThread(nullptr, 0, RunFlusher, &journal, 0, nullptr);
    }
    if (!journal.flusher) {
        StopFlusher();
        return false;
    }
    return true;
}

void KillFlushTimer() {
    JournalState& journal = Journal();
    if (journal.flushTimer) {
        KillTimer(nullptr, journal.flushTimer);
        journal.flushTimer = 0;
    }
}

// Asks the flusher to send what was written to the disk; on this thread
// where no flusher can run.
void FlushSoon() {
    JournalState& journal = Journal();
    KillFlushTimer();
    if (journal.file == INVALID_HANDLE_VALUE || !journal.unflushed) {
        return;
    }
    journal.unflushed = false;
    if (StartFlusher()) {
        SetEvent(journal.flushWanted);
    } else {
        FlushFileBuffers(journal.file);
    }
}

void CloseJournalFile() {
    JournalState& journal = Journal();
    StopFlusher();
    if (journal.flushTimer) {
        KillTimer(nullptr, journal.flushTimer);
        journal.flushTimer = 0;
    }
    if (journal.file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(journal.file);
        CloseHandle(journal.file);
        journal.file = INVALID_HANDLE_VALUE;
    }
    journal.unflushed = false;
}

void CALLBACK OnFlushTimer(HWND, UINT, UINT_PTR, DWORD) {
    RunGuarded([] { FlushSoon(); });
}

// `bytes` become the file at `path` through a new file in its folder that
// then takes its place, so a failure part-way leaves what was there whole.
bool WriteInPlaceOf(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    std::wstring folder = FolderOf(path);
    if (folder.empty()) {
        return false;
    }
    TemporaryFile fresh(folder);
    if (!fresh.Made()) {
        return false;
    }
    bool written = false;
    {
        FileHandle file(CreateFileW(fresh.Path(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        written = file.Valid() && WriteAll(file.get(), bytes.data(), bytes.size()) &&
                  FlushFileBuffers(file.get());
    }
    if (!written || !MoveFileExW(fresh.Path(), path.c_str(), kReplace)) {
        return false;
    }
    fresh.Kept();
    return true;
}

// `bytes` become the whole journal as WriteInPlaceOf writes them. The
// journal is open after, the new one or else the old.
bool ReplaceJournal(const std::vector<uint8_t>& bytes) {
    JournalState& journal = Journal();
    CloseJournalFile();
    bool replaced = WriteInPlaceOf(journal.path, bytes);
    journal.file = OpenForWriting(journal.path, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    if (journal.file == INVALID_HANDLE_VALUE || !GetFileSizeEx(journal.file, &size) ||
        !SeekTo(journal.file, uint64_t(size.QuadPart))) {
        CloseJournalFile();
        journal.bytes = 0;
        return false;
    }
    journal.bytes = uint64_t(size.QuadPart);
    return replaced;
}

// The open journal, read whole through its own handle; nothing where it
// is not whole as this run wrote it.
std::optional<JournalRead> ReadOpenJournal() {
    JournalState& journal = Journal();
    size_t total = 0;
    std::vector<uint8_t> bytes = ReadAll(journal.file, kJournalReadLimit, total);
    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    SeekTo(journal.file, journal.bytes);
    if (read.status != JournalStatus::Whole || total != journal.bytes) {
        return std::nullopt;
    }
    return read;
}

// A journal's bytes: the header, then the records.
std::vector<uint8_t> JournalBytes(const JournalHeader& header,
                                  const std::vector<JournalRecord>& records) {
    std::vector<uint8_t> bytes;
    AppendHeader(bytes, header);
    for (const JournalRecord& record : records) {
        AppendRecord(bytes, record);
    }
    return bytes;
}

std::vector<uint8_t> CompactBytes(const JournalRead& read) {
    return JournalBytes(read.header, CompactJournal(read.records));
}

// The journal becomes these records under this header, written anew.
void ReplaceJournalWith(const JournalHeader& header, const std::vector<JournalRecord>& records) {
    ReplaceJournal(JournalBytes(header, records));
    Journal().compactAt = std::max(kJournalCompactBytes, 2 * Journal().bytes);
}

// Rewrites the journal with the same lesson in fewer records.
void Compact() {
    JournalState& journal = Journal();
    if (std::optional<JournalRead> read = ReadOpenJournal()) {
        std::vector<uint8_t> compact = CompactBytes(*read);
        read.reset();
        ReplaceJournal(compact);
    }
    journal.compactAt = std::max(kJournalCompactBytes, 2 * journal.bytes);
}

std::wstring NameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A new journal over the canvas as it is now, with a header of its size.
bool CreateJournal() {
    JournalState& journal = Journal();
    if (journal.path.empty()) {
        return false;
    }
    HANDLE file = OpenForWriting(journal.path, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        // The folder beside config.ini may have turned read-only since.
        std::wstring local = LocalDataFolder();
        if (local.empty() || FolderOf(journal.path) == local) {
            return false;
        }
        journal.path = local + L"\\" + kJournalName;
        file = OpenForWriting(journal.path, CREATE_ALWAYS);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
    }
    journal.file = file;
    std::vector<uint8_t> header;
    AppendHeader(header, {gApp.canvas.width, gApp.canvas.height, gApp.dpi});
    if (!WriteAll(file, header.data(), header.size())) {
        CloseJournalFile();
        return false;
    }
    journal.bytes = header.size();
    journal.compactAt = kJournalCompactBytes;
    return true;
}

// Reads the journal at its path. A clean end is dropped from it when
// `reopenClean`, or else makes it the last lesson with nothing given
// back. The journal is open after where it gave steps back.
JournalFound ReadJournalFile(bool reopenClean) {
    JournalState& journal = Journal();
    JournalFound found;
    FileHandle file(OpenForWriting(journal.path, OPEN_EXISTING));
    if (!file.Valid()) {
        return found;
    }
    std::vector<uint8_t> bytes = ReadAll(file.get(), kJournalReadLimit, found.totalBytes);
    if (found.totalBytes == 0) {
        return found;
    }
    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    // Beyond the limit the file is read no further: what lies there counts
    // as damaged.
    bool cutShort = found.totalBytes > bytes.size();
    bytes.clear();
    bytes.shrink_to_fit();
    if (read.status == JournalStatus::TornTail && read.goodBytes < kJournalHeaderBytes) {
        // Made just before a power cut, with not even its header whole.
        return found;
    }
    found.header = read.header;
    found.records = std::move(read.records);
    found.readBytes = read.goodBytes;
    size_t keep = read.goodBytes;
    bool clean = !found.records.empty() && found.records.back().kind == RecordKind::CleanExit;
    if (clean && !reopenClean) {
        return found;
    }
    if (clean) {
        found.records.pop_back();
        keep -= kRecordFrameBytes;
    }
    if (read.status == JournalStatus::Whole || read.status == JournalStatus::TornTail) {
        if (!cutShort && SeekTo(file.get(), keep) && SetEndOfFile(file.get())) {
            journal.file = file.Release();
            journal.bytes = keep;
            journal.compactAt = std::max(kJournalCompactBytes, 2 * journal.bytes);
            return found;
        }
    }
    // Damaged, or no journal of this version: the file goes aside whole,
    // and what came before the damage is written as the journal anew.
    CloseHandle(file.Release());
    found.damaged = true;
    found.aside = AsidePath();
    if (!MoveFileExW(journal.path.c_str(), found.aside.c_str(), MOVEFILE_WRITE_THROUGH) &&
        !CopyFileW(journal.path.c_str(), found.aside.c_str(), TRUE)) {
        // Kept where it is, and the journal goes on elsewhere, so nothing
        // is written over it.
        found.aside = journal.path;
        journal.path = FolderOf(journal.path) + L"\\Zintora.recovered.journal";
    }
    if (found.records.empty()) {
        return found;
    }
    ReplaceJournalWith(found.header, found.records);
    return found;
}

}  // namespace

JournalFound StartJournal() {
    JournalState& journal = Journal();
    journal.path = FindJournalPath();
    if (journal.path.empty()) {
        return {};
    }
    JournalFound found = ReadJournalFile(false);
    if (!found.records.empty() && found.records.back().kind == RecordKind::CleanExit) {
        MoveFileExW(journal.path.c_str(), LastLessonPath().c_str(), kReplace);
        return {};
    }
    return found;
}

void WriteToJournal(const JournalRecord& record) {
    JournalState& journal = Journal();
    if (journal.file == INVALID_HANDLE_VALUE && !CreateJournal()) {
        return;
    }
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, record);
    if (!WriteAll(journal.file, bytes.data(), bytes.size())) {
        // A disk that is full now may not be later: the journal stays
        // whole up to the last step written, and the next one tries again.
        SeekTo(journal.file, journal.bytes);
        SetEndOfFile(journal.file);
        return;
    }
    journal.bytes += bytes.size();
    journal.unflushed = true;
    if (!journal.flushTimer) {
        journal.flushTimer = SetTimer(nullptr, 0, kJournalFlushMs, OnFlushTimer);
    }
    if (journal.bytes > journal.compactAt) {
        Compact();
    }
}

void FlushJournal() {
    JournalState& journal = Journal();
    KillFlushTimer();
    // Also what the flusher was asked for and may not have sent yet.
    if (journal.file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(journal.file);
    }
    journal.unflushed = false;
}

void FlushJournalSoon() {
    FlushSoon();
}

void EndJournal() {
    JournalState& journal = Journal();
    if (journal.file == INVALID_HANDLE_VALUE) {
        return;
    }
    WriteToJournal(MakeRecord(RecordKind::CleanExit));
    CloseJournalFile();
}

std::optional<JournalFound> SwapInLastLesson() {
    JournalState& journal = Journal();
    if (journal.path.empty() || !Exists(LastLessonPath())) {
        return std::nullopt;
    }
    CloseJournalFile();
    std::wstring swap = journal.path + L".swap";
    bool current = Exists(journal.path);
    if (current && !MoveFileExW(journal.path.c_str(), swap.c_str(), kReplace)) {
        return std::nullopt;
    }
    if (!MoveFileExW(LastLessonPath().c_str(), journal.path.c_str(), kReplace)) {
        if (current) {
            MoveFileExW(swap.c_str(), journal.path.c_str(), kReplace);
        }
        return std::nullopt;
    }
    if (current) {
        MoveFileExW(swap.c_str(), LastLessonPath().c_str(), kReplace);
    }
    return ReadJournalFile(true);
}

std::wstring DamageMessage(const JournalFound& found) {
    wchar_t text[160];
    swprintf(text, sizeof text / sizeof text[0],
             L"上次的墨迹记录已损坏。已恢复损坏处之前的 %u 步（读出 %u KB，共 %u KB）。\n"
             L"损坏的记录文件已保留为：\n",
             unsigned(StepsIn(found.records)), unsigned((found.readBytes + 1023) / 1024),
             unsigned((found.totalBytes + 1023) / 1024));
    return text + found.aside;
}

bool SaveLesson(const std::wstring& path) {
    JournalState& journal = Journal();
    if (!journal.on || journal.path.empty()) {
        return false;
    }
    FlushJournal();
    std::vector<uint8_t> bytes;
    if (journal.file == INVALID_HANDLE_VALUE) {
        // The journal is made at the first step; without one, only a
        // lesson with nothing in it is known whole.
        if (!gApp.pages.Untouched() || gApp.windowPages.SetCount() > 1) {
            return false;
        }
        AppendHeader(bytes, {gApp.canvas.width, gApp.canvas.height, gApp.dpi});
    } else if (std::optional<JournalRead> read = ReadOpenJournal()) {
        bytes = CompactBytes(*read);
    } else {
        return false;
    }
    return WriteInPlaceOf(path, bytes);
}

LessonOpened OpenLesson(const std::wstring& path) {
    LessonOpened opened;
    JournalFound& found = opened.found;
    std::vector<uint8_t> bytes;
    {
        FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            return opened;
        }
        opened.read = true;
        bytes = ReadAll(file.get(), kLessonReadLimit, found.totalBytes);
    }
    JournalRead read = ReadJournal(bytes.data(), bytes.size());
    opened.opening = JudgeLesson(read, found.totalBytes > bytes.size());
    bytes = {};
    if (opened.opening != LessonOpening::Whole && opened.opening != LessonOpening::Partial) {
        return opened;
    }
    // A last lesson the user ended, opened as a file, is a lesson going on.
    std::erase_if(read.records,
                  [](const JournalRecord& record) { return record.kind == RecordKind::CleanExit; });
    found.header = read.header;
    found.readBytes = read.goodBytes;
    JournalState& journal = Journal();
    if (journal.on && !journal.path.empty()) {
        FlushJournal();
        if (journal.file != INVALID_HANDLE_VALUE && journal.bytes > kJournalHeaderBytes) {
            CloseJournalFile();
            MoveFileExW(journal.path.c_str(), LastLessonPath().c_str(), kReplace);
        }
        ReplaceJournalWith(read.header, read.records);
    }
    found.records = std::move(read.records);
    return opened;
}

std::wstring LessonMessage(const LessonOpened& opened, const std::wstring& name) {
    std::wstring quoted = L"“" + NameOf(name) + L"”";
    if (!opened.read) {
        return L"无法读取" + quoted + L"。";
    }
    switch (opened.opening) {
        case LessonOpening::Whole:
            return {};
        case LessonOpening::NotALesson:
            return L"无法打开" + quoted + L"：它不是 Zintora 的墨迹文件。";
        case LessonOpening::OtherVersion:
            return L"无法打开" + quoted + L"：它由另一版本的 Zintora 保存，本版本无法读取。";
        case LessonOpening::Unreadable:
            return L"无法打开" + quoted + L"：文件已损坏，读不出任何墨迹。";
        case LessonOpening::Partial:
            break;
    }
    const JournalFound& found = opened.found;
    wchar_t text[160];
    swprintf(text, sizeof text / sizeof text[0],
             L"已损坏或不完整。已打开损坏处之前的 %u 步（读出 %u KB，共 %u KB）。",
             unsigned(StepsIn(found.records)), unsigned((found.readBytes + 1023) / 1024),
             unsigned((found.totalBytes + 1023) / 1024));
    return quoted + text;
}

std::wstring SaveFailedMessage(const std::wstring& name) {
    return L"无法把墨迹保存为“" + NameOf(name) + L"”。同名的旧文件（如有）保持原样。";
}
