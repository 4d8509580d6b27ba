#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "stroke_drawing.h"
#include "base/gdi.h"
#include "capture/grab.h"
#include "drawing/page_text.h"
#include "failing_new.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/commands.h"
#include "overlay/paint.h"
#include "overlay/pens.h"
#include "settings/journal_file.h"

namespace {

using Picture = std::vector<uint32_t>;

// What the window manager was last handed for the overlay: the whole
// canvas, as a turn presents it.
Picture screen;

BOOL WINAPI PresentWhole(HWND, HDC, POINT*, SIZE* size, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                         DWORD) {
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
    screen.assign(pixels, pixels + size_t(size->cx) * size_t(size->cy));
    return TRUE;
}

// The overlay's page keys and menu items on a small canvas: the canvas and
// what the screen was handed, the page number's window, and the pages.
class PageTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        gApp.overlayBlend = kOverlayBlend;
        gApp.updateLayeredWindow = PresentWhole;
        gApp.updateLayeredWindowIndirect = nullptr;
        gApp.canvas = CreateCanvas(kWidth, kHeight);
        FillWithBackdropColour(gApp.canvas);
        gApp.pages = ViewPages();
    }

    void TearDown() override {
        FailAllocationAfter(-1);
        gApp.pages = ViewPages();
        DestroyWindow(window_);
        ReleaseCanvas(gApp.canvas);
    }

    Picture Shown() const {
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return Picture(pixels, pixels + size_t(kWidth) * size_t(kHeight));
    }

    void Stroke(LONG y) {
        StrokePen pen = StrokePenFor(ToolMode::Brush, 3, kReferenceDpi);
        std::vector<POINT> points = {{20, y}};
        for (LONG x = 30; x < kWidth - 20; x += 10) {
            points.push_back({x, y + (x / 10) % 7});
        }
        DrawStroke(points, pen);
    }

    static std::wstring NumberText() {
        wchar_t text[64] = {};
        GetWindowTextW(gApp.pageNumber, text, 64);
        return text;
    }

    static std::wstring Wide(const char16_t* text) {
        return reinterpret_cast<const wchar_t*>(text);
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    HWND window_ = nullptr;
};

// The number shows over the overlay, owned by it, and takes neither clicks
// nor the keyboard; a grab hides it and it stays hidden.
TEST_F(PageTest, ATurnShowsThePageAndItsNumberThatAGrabHides) {
    Stroke(40);
    Picture first = Shown();
    TurnPage(window_, PageRequest::Next);
    ASSERT_NE(gApp.pageNumber, nullptr);
    EXPECT_TRUE(IsWindowVisible(gApp.pageNumber));
    EXPECT_EQ(NumberText(), L"2 / 2");
    EXPECT_EQ(GetWindow(gApp.pageNumber, GW_OWNER), window_);
    LONG_PTR style = GetWindowLongPtrW(gApp.pageNumber, GWL_EXSTYLE);
    for (LONG_PTR bit : {LONG_PTR(WS_EX_LAYERED), LONG_PTR(WS_EX_TRANSPARENT),
                         LONG_PTR(WS_EX_NOACTIVATE), LONG_PTR(WS_EX_TOPMOST)}) {
        EXPECT_TRUE(style & bit) << std::hex << bit;
    }
    EXPECT_EQ(Shown(), Picture(first.size(), kStartTintPixel)) << "the new page is not blank";
    EXPECT_EQ(screen, Shown()) << "the turn was not presented";
    { HiddenForGrab grab(nullptr); }
    EXPECT_FALSE(IsWindowVisible(gApp.pageNumber));

    Stroke(80);
    TurnPage(window_, PageRequest::Previous);
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(screen, first);
    EXPECT_EQ(NumberText(), L"1 / 2");
    // Previous on the first page turns nothing and says where the user is.
    TurnPage(window_, PageRequest::Previous);
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(NumberText(), L"1 / 2");
    // A held key's repeat walks to the last page and makes none.
    TurnPage(window_, PageRequest::NextThere);
    TurnPage(window_, PageRequest::NextThere);
    EXPECT_EQ(gApp.pages.Shown().Count(), 2u);
    EXPECT_EQ(NumberText(), L"2 / 2");
}

// Memory that runs out anywhere in making a new page refuses it, says so,
// and leaves the page shown on the canvas and the screen with its steps.
// Each allocation of the way fails in turn, on pages made afresh.
TEST_F(PageTest, ANewPageThatMemoryRefusesLeavesEveryPageWhole) {
    int refusals = 0;
    int added = 0;
    for (long fail = 0; fail < 60; ++fail) {
        gApp.pages = ViewPages();
        FillWithBackdropColour(gApp.canvas);
        Stroke(40);
        TurnPage(window_, PageRequest::Next);
        Stroke(70);
        Picture second = Shown();
        PresentCanvas(window_);
        FailAllocationAfter(fail);
        TurnPage(window_, PageRequest::New);
        FailAllocationAfter(-1);
        if (gApp.pages.Shown().Count() == 3) {
            ++added;
            EXPECT_EQ(NumberText(), L"3 / 3");
            TurnPage(window_, PageRequest::Previous);
        } else {
            ++refusals;
            EXPECT_EQ(NumberText(), Wide(PageRefusalText(PageTurn::OutOfMemory))) << fail;
            ASSERT_EQ(screen, second) << "after failing allocation " << fail;
            EXPECT_FALSE(gApp.pages.ShownPage().Stowed()) << fail;
        }
        ASSERT_EQ(Shown(), second) << "after failing allocation " << fail;
        ASSERT_EQ(gApp.pages.ShownPage().UndoDepth(), 1u) << fail;
        UndoOnOverlay(window_);
        EXPECT_NE(Shown(), second) << "the second page lost its step; failing " << fail;
    }
    EXPECT_GT(refusals, 10);
    EXPECT_GT(added, 10) << "the way to a new page allocates more than the test fails";
}

// The menu's and Ctrl+N's new page goes after the last and shows; a board
// change keeps each view's page, and the clear acts on the page shown.
TEST_F(PageTest, ViewsKeepTheirPagesAndTheClearActsOnThePageShown) {
    Stroke(40);
    Picture desktop = Shown();
    SwitchBoard(window_, Board::White);
    EXPECT_EQ(Shown(), Picture(desktop.size(), kWhiteBoardPixel));
    Stroke(60);
    TurnPage(window_, PageRequest::New);
    TurnPage(window_, PageRequest::Previous);
    Picture board = Shown();
    SwitchBoard(window_, Board::White);
    EXPECT_EQ(Shown(), desktop);
    EXPECT_EQ(screen, desktop);
    SwitchBoard(window_, Board::White);
    EXPECT_EQ(Shown(), board);
    EXPECT_EQ(gApp.pages.Shown().ShownIndex(), 0u);

    ClearAndHideOverlay(window_);
    EXPECT_EQ(gApp.pages.View(), BoardView::Desktop);
    EXPECT_EQ(Shown(), desktop) << "the clear on the board took the desktop's ink";
    SwitchBoard(window_, Board::White);
    EXPECT_EQ(Shown(), Picture(desktop.size(), kWhiteBoardPixel));
    UndoOnOverlay(window_);
    EXPECT_EQ(Shown(), board);
}

// A journal in a folder of the test's own, read back as a start after a
// crash reads it.
class JournalOn {
public:
    JournalOn() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zintora-pages-" + std::to_wstring(GetTickCount());
        CreateDirectoryW(folder_.c_str(), nullptr);
        gApp.journal = {};
        gApp.journal.on = true;
        gApp.journal.path = folder_ + L"\\Zintora.journal";
    }
    ~JournalOn() {
        EndJournal();
        gApp.journal = {};
        for (const wchar_t* name : {L"\\Zintora.journal", L"\\Zintora.last.journal"}) {
            DeleteFileW((folder_ + name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    // The lesson as the disk holds it, and the program's pages emptied for
    // it to come back to.
    JournalFound Reread() {
        FlushJournal();
        HANDLE file =
            CreateFileW((folder_ + L"\\Zintora.journal").c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
        DWORD got = 0;
        ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr);
        CloseHandle(file);
        JournalRead read = ReadJournal(bytes.data(), bytes.size());
        EXPECT_EQ(read.status, JournalStatus::Whole);
        JournalFound found;
        found.header = read.header;
        found.records = read.records;
        gApp.pages = ViewPages();
        gApp.windowPages = WindowPages();
        FillWithBackdropColour(gApp.canvas);
        return found;
    }

    std::wstring Folder() const { return folder_; }

    // The names in the folder besides the journal's own.
    std::vector<std::wstring> Others() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && name.rfind(L"Zintora.", 0) != 0) {
                names.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

private:
    std::wstring folder_;
};

std::string Bytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(file);
    return bytes;
}

// Every page a lesson made, each with its undo, comes back from its
// journal after a crash, on the view and the page it showed: the board
// change, the new page and the turns are in the journal as they happen.
TEST_F(PageTest, TheJournalBringsBackEveryPageAndThePageShown) {
    JournalOn journal;
    Stroke(40);
    Picture desktop = Shown();
    SwitchBoard(window_, Board::White);
    Stroke(60);
    Picture first = Shown();
    TurnPage(window_, PageRequest::Next);
    Stroke(100);
    Stroke(140);
    Picture second = Shown();
    UndoOnOverlay(window_);
    Picture secondBack = Shown();
    TurnPage(window_, PageRequest::Previous);
    TurnPage(window_, PageRequest::Next);
    ASSERT_EQ(Shown(), secondBack);

    ReplayLesson(journal.Reread());
    EXPECT_EQ(gApp.pages.View(), BoardView::WhiteBoard);
    EXPECT_EQ(gApp.pages.Shown().Count(), 2u);
    EXPECT_EQ(gApp.pages.Shown().ShownIndex(), 1u);
    EXPECT_EQ(Shown(), secondBack);
    RedoOnOverlay(window_);
    EXPECT_EQ(Shown(), second) << "the second page's redo";
    TurnPage(window_, PageRequest::Previous);
    EXPECT_EQ(Shown(), first);
    SwitchBoard(window_, Board::White);
    EXPECT_EQ(Shown(), desktop);
    UndoOnOverlay(window_);
    EXPECT_EQ(Shown(), Picture(desktop.size(), Shown()[0])) << "the desktop's undo";
}

// Each window beneath gets its own desktop pages back, and the one that was
// beneath shows.
TEST_F(PageTest, TheJournalGivesEachWindowBeneathItsOwnPagesBack) {
    JournalOn journal;
    constexpr WindowKey kShow = {0x10A2C, 412};
    constexpr WindowKey kOther = {0x20B3E, 988};
    FollowWindowAsAction(kShow);
    Stroke(40);
    Picture show = Shown();
    FollowWindowAsAction(kOther);
    Stroke(80);
    TurnPage(window_, PageRequest::New);
    Stroke(120);
    Picture other = Shown();

    ReplayLesson(journal.Reread());
    EXPECT_EQ(Shown(), other);
    EXPECT_EQ(gApp.pages.Of(BoardView::Desktop).Count(), 2u);
    FollowWindowAsAction(kShow);
    EXPECT_EQ(Shown(), show) << "the first window's page";
    EXPECT_EQ(gApp.pages.Of(BoardView::Desktop).Count(), 1u);
}

// A lesson saved on a larger screen opens on a smaller one with its ink at
// the same pixels, and what lies beyond the screen is kept, as after a
// projector: the canvas keeps the lesson's size and the screen shows less.
// A save that cannot replace the file leaves it whole, and no new file
// behind.
TEST_F(PageTest, ALessonFromALargerScreenOpensAtTheSamePixelsAndASaveNeverHarmsTheOldFile) {
    JournalOn journal;
    constexpr int kWide = kWidth + 80;
    constexpr int kTall = kHeight + 40;
    ASSERT_TRUE(ResizeCanvasAndHistory(kWide, kTall));
    StrokePen pen = StrokePenFor(ToolMode::Pen, 0, kReferenceDpi);
    DrawStroke({{20, 20}, {100, 60}, {220, 150}}, pen);
    const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
    Picture large(pixels, pixels + size_t(kWide) * size_t(kTall));
    ASSERT_NE(large[size_t(150) * kWide + 220], kStartTintPixel)
        << "no ink beyond the small screen";
    std::wstring path = journal.Folder() + L"\\lesson.ztink";
    ASSERT_TRUE(SaveLessonAs(path));
    std::string saved = Bytes(path);

    // The small screen, started afresh, with ink of its own.
    ReleaseCanvas(gApp.canvas);
    gApp.canvas = CreateCanvas(kWidth, kHeight);
    FillWithBackdropColour(gApp.canvas);
    gApp.pages = ViewPages();
    gApp.windowPages = WindowPages();
    Stroke(40);
    EXPECT_EQ(OpenLessonFrom(window_, path), L"");
    EXPECT_EQ(gApp.canvas.width, kWide);
    EXPECT_EQ(gApp.canvas.height, kTall);
    EXPECT_EQ(gApp.canvas.shownWidth, kWidth);
    EXPECT_EQ(gApp.canvas.shownHeight, kHeight);
    pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
    EXPECT_EQ(Picture(pixels, pixels + large.size()), large);

    // Another program reads the file and lets no one replace it meanwhile.
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    Stroke(80);
    EXPECT_FALSE(SaveLessonAs(path));
    CloseHandle(reader);
    EXPECT_EQ(Bytes(path), saved) << "the failed save harmed the file";
    EXPECT_EQ(journal.Others(), std::vector<std::wstring>{L"lesson.ztink"});
    DeleteFileW(path.c_str());
}

// The slide show opened again after a crash is a new window: it takes the
// ink that showed, and the journal says so, so that after a second crash
// the ink drawn over it since is its own still.
TEST_F(PageTest, AWindowNewSinceTheLessonCameBackTakesItsInkForGood) {
    JournalOn journal;
    constexpr WindowKey kShow = {0x10A2C, 412};
    constexpr WindowKey kShowAgain = {0x30C4E, 1210};
    FollowWindowAsAction(kShow);
    Stroke(40);
    Picture drawn = Shown();

    ReplayLesson(journal.Reread());
    gApp.windowPages.CloseGone([](const WindowKey&) { return false; });
    FollowWindowAsAction(kShowAgain);
    EXPECT_EQ(Shown(), drawn);
    Stroke(80);
    Picture more = Shown();

    ReplayLesson(journal.Reread());
    EXPECT_EQ(Shown(), more);
    FollowWindowAsAction(kShowAgain);
    EXPECT_EQ(Shown(), more) << "the show still open has its own pages";
    EXPECT_EQ(gApp.windowPages.SetCount(), 1u);
}

}  // namespace
