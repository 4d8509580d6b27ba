#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "overlay/canvas.h"
#include "overlay/commands.h"
#include "overlay/pass_through.h"
#include "settings/config.h"
#include "state/app_state.h"
#include "tests/win32/key_holder.h"
#include "toolbar/global_key.h"
#include "toolbar/toolbar.h"

namespace {

constexpr UINT kDefaultModifiers = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kDefaultKey = VK_F4;

BOOL WINAPI PresentNothing(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
    return TRUE;
}

// Whether this process could take the key for a window of its own now.
bool KeyIsFree(UINT modifiers, UINT key) {
    HWND probe =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    bool free = RegisterHotKey(probe, 7, modifiers, key) != FALSE;
    if (free) {
        UnregisterHotKey(probe, 7);
    }
    DestroyWindow(probe);
    return free;
}

std::wstring NoteText(HWND note) {
    wchar_t text[512] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetWindow(note, GW_OWNER);
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(note, TTM_GETTEXTW, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The program's own toolbar over a layered stand-in for the overlay, with a
// small canvas behind it so that a board can show.
class GlobalKeyTest : public testing::Test {
protected:
    void SetUp() override {
        gApp.globalKey = {};
        gApp.passThrough = false;
        gApp.pages = ViewPages();
        gApp.canvas = CreateCanvas(64, 48);
        FillWithBackdropColour(gApp.canvas);
        gApp.updateLayeredWindow = PresentNothing;
        gApp.updateLayeredWindowIndirect = nullptr;
        overlay_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0,
                                   64, 48, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(overlay_, nullptr);
        ShowWindow(overlay_, SW_SHOW);
    }
    void TearDown() override {
        DestroyWindow(overlay_);
        ReleaseCanvas(gApp.canvas);
        gApp.pages = ViewPages();
        gApp.globalKey = {};
        gApp.passThrough = false;
        gApp.toolbar = nullptr;
        if (std::optional<std::string> config = ConfigFilePath()) {
            DeleteFileA(config->c_str());
        }
    }

    HWND MakeToolbar() {
        CreateToolbar(overlay_);
        return gApp.toolbar;
    }

    void PressKey(HWND toolbar) {
        SendMessageA(toolbar, WM_HOTKEY, kGlobalKeyId, MAKELPARAM(kDefaultModifiers, kDefaultKey));
    }

    HWND overlay_ = nullptr;
};

// Another program holds the key: the drawing goes on, the menu says so,
// and one note says it, once, in a balloon that stays above every window
// and takes no focus; its time up, it goes.
TEST_F(GlobalKeyTest, AKeyTakenByAnotherProgramIsToldOnceWithoutABoxThatCouldHide) {
    KeyHolder holder(kDefaultModifiers, kDefaultKey);
    ASSERT_TRUE(holder.holding());
    HWND toolbar = MakeToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(gApp.globalKey.status, GlobalKeyStatus::Taken);
    HWND note = gApp.globalKey.note;
    ASSERT_NE(note, nullptr);
    char cls[64] = {};
    GetClassNameA(note, cls, sizeof cls);
    EXPECT_STREQ(cls, TOOLTIPS_CLASSA);
    EXPECT_TRUE(IsWindowVisible(note));
    EXPECT_TRUE(GetWindowLongA(note, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetForegroundWindow(), note);
    EXPECT_NE(GetFocus(), note);
    std::wstring text = NoteText(note);
    EXPECT_NE(text.find(L"Ctrl+Shift+F4 已被其他程序占用"), std::wstring::npos);
    EXPECT_NE(text.find(L"hotkey="), std::wstring::npos);

    SendMessageA(toolbar, WM_TIMER, kKeyNoteTimer, 0);
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(gApp.globalKey.note, nullptr);
    // A second try in the same run, still refused, says nothing more.
    RegisterGlobalKey(toolbar);
    EXPECT_EQ(gApp.globalKey.status, GlobalKeyStatus::Taken);
    EXPECT_EQ(gApp.globalKey.note, nullptr);
}

TEST_F(GlobalKeyTest, AFreeKeyIsOursUntilTheToolbarGoesAndHotkeyZeroTakesNone) {
    struct Case {
        const char* value;
        UINT modifiers;
        UINT key;
        GlobalKeyStatus status;
    } cases[] = {
        {nullptr, kDefaultModifiers, kDefaultKey, GlobalKeyStatus::Registered},
        {"Ctrl+Shift+F8", kDefaultModifiers, VK_F8, GlobalKeyStatus::Registered},
        {"Ctrl+Alt+F8", kDefaultModifiers, kDefaultKey, GlobalKeyStatus::Registered},
        {"0", kDefaultModifiers, kDefaultKey, GlobalKeyStatus::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        if (c.value) {
            WriteSetting("config", "hotkey", c.value);
        }
        HWND toolbar = MakeToolbar();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(gApp.globalKey.status, c.status);
        EXPECT_EQ(KeyIsFree(c.modifiers, c.key), c.status != GlobalKeyStatus::Registered);
        EXPECT_EQ(gApp.globalKey.note, nullptr);
        DestroyWindow(toolbar);
        EXPECT_TRUE(KeyIsFree(c.modifiers, c.key));
    }
}

// Each state the key meets, and where it leaves the overlay.
TEST_F(GlobalKeyTest, TheKeySwitchesBetweenDrawingAndTheProgramsBeneathFromEveryState) {
    HWND toolbar = MakeToolbar();
    ASSERT_NE(toolbar, nullptr);

    PressKey(toolbar);
    EXPECT_TRUE(PassThroughIsOn()) << "drawing: the pointer goes to the programs beneath";
    EXPECT_TRUE(IsWindowVisible(overlay_));

    PressKey(toolbar);
    EXPECT_FALSE(PassThroughIsOn()) << "passing through: drawing comes back";
    EXPECT_EQ(GetForegroundWindow(), overlay_);

    ShowWindow(overlay_, SW_HIDE);
    PressKey(toolbar);
    EXPECT_TRUE(IsWindowVisible(overlay_)) << "hidden: the overlay shows";
    EXPECT_FALSE(PassThroughIsOn());
    EXPECT_EQ(GetForegroundWindow(), overlay_);

    SwitchBoard(overlay_, Board::White);
    ASSERT_EQ(ShownBoard(), Board::White);
    PressKey(toolbar);
    EXPECT_EQ(ShownBoard(), std::nullopt) << "a board gives way to the desktop view";
    EXPECT_TRUE(PassThroughIsOn());

    // Another registration's message does nothing.
    SendMessageA(toolbar, WM_HOTKEY, kGlobalKeyId + 1, 0);
    EXPECT_TRUE(PassThroughIsOn());
}

}  // namespace
