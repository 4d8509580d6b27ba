#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "state/app_state.h"
#include "overlay/forward_key.h"
#include "overlay/key_params.h"

namespace {

// A key message as the program beneath took it from its queue.
struct Received {
    HWND window;
    UINT message;
    WPARAM key;
    LPARAM lParam;
};

// Where a program's thread keeps its focus when the key is sent.
enum class Focus { None, Child, Program, OtherWindow };

// A program on a thread of its own, with its own queue and message loop,
// as the program beneath the overlay is: a top-level window with a child,
// and a second top-level window of the same thread. The loop runs
// TranslateMessage, as programs do, so a key's character follows it. The
// windows stay hidden: under Wine without a window manager the end of a
// shown one that has had the focus waits two seconds.
class Program {
public:
    explicit Program(Focus focus) : focus_(focus) {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
        WaitForSingleObject(ready_, 5000);
    }
    ~Program() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // What the program's windows received, once `count` messages came or
    // two seconds passed; copied on the program's own thread.
    std::vector<Received> WaitFor(size_t count) {
        std::vector<Received> got;
        for (int i = 0; i < 200; ++i) {
            SendMessageA(window, kCopyReceived, 0, reinterpret_cast<LPARAM>(&got));
            if (got.size() >= count) {
                break;
            }
            Sleep(10);
        }
        return got;
    }

    HWND window = nullptr;
    HWND child = nullptr;
    HWND other = nullptr;

private:
    static constexpr UINT kCopyReceived = WM_APP;

    static LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Program*>(GetPropA(GetAncestor(hwnd, GA_ROOT), "test"));
        if (self && (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)) {
            self->received_.push_back({hwnd, message, wParam, lParam});
            return 0;
        }
        if (self && message == kCopyReceived) {
            *reinterpret_cast<std::vector<Received>*>(lParam) = self->received_;
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    static DWORD WINAPI Run(void* param) {
        auto* self = static_cast<Program*>(param);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Record;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ForwardKeyProgram";
        RegisterClassA(&windowClass);
        self->window = CreateWindowExA(0, "ForwardKeyProgram", "", WS_POPUP, 0, 0, 300, 200,
                                       nullptr, nullptr, nullptr, nullptr);
        self->child = CreateWindowExA(0, "ForwardKeyProgram", "", WS_CHILD | WS_VISIBLE, 10, 10, 50,
                                      50, self->window, nullptr, nullptr, nullptr);
        self->other = CreateWindowExA(0, "ForwardKeyProgram", "", WS_POPUP, 310, 0, 100, 100,
                                      nullptr, nullptr, nullptr, nullptr);
        SetPropA(self->window, "test", self);
        SetPropA(self->other, "test", self);
        switch (self->focus_) {
            case Focus::None:
                SetFocus(nullptr);
                break;
            case Focus::Child:
                SetFocus(self->child);
                break;
            case Focus::Program:
                SetFocus(self->window);
                break;
            case Focus::OtherWindow:
                SetFocus(self->other);
                break;
        }
        SetEvent(self->ready_);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DestroyWindow(self->other);
        DestroyWindow(self->window);
        return 0;
    }

    Focus focus_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::vector<Received> received_;
};

constexpr unsigned kScanN = 0x31;
constexpr unsigned kScanPageDown = 0x51;

// The key goes where the program's own keyboard input would: its thread's
// focus inside its window, else the window itself. A focus in another
// window of that thread is not this program's.
TEST(ForwardKey, ReachesTheProgramsFocusAsTheKeyboardWouldWithoutTheForeground) {
    struct Case {
        const char* name;
        Focus focus;
    } cases[] = {
        {"no focus", Focus::None},
        {"focus on a child", Focus::Child},
        {"focus on the program's window", Focus::Program},
        {"focus on another window of its thread", Focus::OtherWindow},
    };
    for (const Case& c : cases) {
        Program program(c.focus);
        ASSERT_TRUE(program.window && program.child && program.other) << c.name;
        HWND wanted = c.focus == Focus::Child ? program.child : program.window;
        EXPECT_EQ(KeyWindowOf(program.window), wanted) << c.name;

        uint32_t press = KeyLParam(kScanN, false, false, false);
        uint32_t release = ReleaseOf(press);
        ASSERT_TRUE(ForwardKeyPress(program.window, 'N', static_cast<LPARAM>(press))) << c.name;
        ASSERT_TRUE(ForwardKeyRelease('N', static_cast<LPARAM>(release))) << c.name;
        // The press, the release, and the character that the program's
        // message loop made of the press, as of a key typed there; it joins
        // the queue behind the release, which was posted at once here.
        std::vector<Received> got = program.WaitFor(3);
        ASSERT_EQ(got.size(), 3u) << c.name;
        EXPECT_EQ(got[0].window, wanted) << c.name;
        EXPECT_EQ(got[0].message, UINT(WM_KEYDOWN)) << c.name;
        EXPECT_EQ(got[0].key, WPARAM('N')) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(got[0].lParam), press) << c.name;
        EXPECT_EQ(got[1].window, wanted) << c.name;
        EXPECT_EQ(got[1].message, UINT(WM_KEYUP)) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(got[1].lParam), release) << c.name;
        EXPECT_EQ(got[2].message, UINT(WM_CHAR)) << c.name;
        EXPECT_EQ(got[2].key, WPARAM('n')) << c.name;
    }
}

// A held key: each of its repeats is a press of its own, with the key down
// before; one release ends them, and a release of another key, or a second
// one, sends nothing.
TEST(ForwardKey, SendsEachRepeatAndOneReleaseToTheWindowThatHadThePress) {
    Program program(Focus::None);
    uint32_t first = KeyLParam(kScanPageDown, true, false, false);
    uint32_t repeat = KeyLParam(kScanPageDown, true, true, false);
    EXPECT_EQ(first, 0x01510001u);
    EXPECT_EQ(repeat, 0x41510001u);
    EXPECT_EQ(ReleaseOf(repeat), 0xC1510001u);
    EXPECT_EQ(KeyLParam(kScanPageDown, true, false, true), 0xC1510001u);

    ASSERT_TRUE(ForwardKeyPress(program.window, VK_NEXT, static_cast<LPARAM>(first)));
    ASSERT_TRUE(ForwardKeyPress(program.window, VK_NEXT, static_cast<LPARAM>(repeat)));
    EXPECT_FALSE(ForwardKeyRelease(VK_PRIOR, static_cast<LPARAM>(ReleaseOf(first))));
    EXPECT_TRUE(ForwardKeyRelease(VK_NEXT, static_cast<LPARAM>(ReleaseOf(repeat))));
    EXPECT_FALSE(ForwardKeyRelease(VK_NEXT, static_cast<LPARAM>(ReleaseOf(repeat))));
    std::vector<Received> got = program.WaitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(static_cast<uint32_t>(got[0].lParam), first);
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam), repeat);
    EXPECT_EQ(got[2].message, UINT(WM_KEYUP));
    EXPECT_EQ(got[2].key, WPARAM(VK_NEXT));
}

TEST(ForwardKey, SendsNothingWithoutAProgram) {
    EXPECT_EQ(KeyWindowOf(nullptr), nullptr);
    EXPECT_FALSE(ForwardKeyPress(nullptr, VK_NEXT, 1));
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(ForwardKeyPress(gone, VK_NEXT, 1));
    EXPECT_EQ(gApp.keySentTo, nullptr);
}

}  // namespace
