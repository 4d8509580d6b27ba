// Touch and pen as the overlay's real window procedure gets them: pointer
// messages and WM_TOUCH, with the platform's pointer functions replaced by
// the test's own, which tell what a panel would.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "state/app_state.h"
#include "overlay/actions.h"
#include "overlay/overlay.h"
#include "overlay/pointer_input.h"
#include "res/resource.h"
#include "overlay/laser.h"
#include "settings/config.h"

namespace {

using Picture = std::vector<uint32_t>;

constexpr uint32_t kPromotedFromTouch = 0xFF515780;
constexpr uint32_t kPromotedFromPen = 0xFF515700;

// What the fake platform knows of each pointer.
struct FakePointer {
    DWORD type = PT_TOUCH;
    POINT at = {};
    // Contact size in pixels; none when 0.
    int width = 0;
    int height = 0;
    UINT32 penFlags = 0;
    bool hasPressure = false;
    UINT32 pressure = 0;
    bool canceled = false;
};

std::map<UINT32, FakePointer> pointers;
// Whether the pointer functions answer at all; under Wine the touch one
// fails.
bool pointerFunctionsAnswer = true;
std::vector<TOUCHINPUT> touchInputs;
int touchHandlesClosed = 0;
std::vector<RECT> presented;
// The device's size in hundredths of a millimetre and the screen's part it
// maps to, or none.
bool deviceRectsAnswer = false;
RECT deviceRect = {};
RECT displayRect = {};

POINTER_INFO InfoOf(UINT32 id, const FakePointer& pointer) {
    POINTER_INFO info = {};
    info.pointerType = pointer.type;
    info.pointerId = id;
    info.ptPixelLocation = pointer.at;
    info.pointerFlags = pointer.canceled ? POINTER_FLAG_CANCELED : 0;
    info.sourceDevice = reinterpret_cast<HANDLE>(0x7A11);
    return info;
}

BOOL WINAPI FakeGetPointerType(UINT32 id, DWORD* type) {
    auto found = pointers.find(id);
    if (found == pointers.end()) {
        return FALSE;
    }
    *type = found->second.type;
    return TRUE;
}

BOOL WINAPI FakeGetPointerInfo(UINT32 id, POINTER_INFO* info) {
    auto found = pointers.find(id);
    if (!pointerFunctionsAnswer || found == pointers.end()) {
        return FALSE;
    }
    *info = InfoOf(id, found->second);
    return TRUE;
}

BOOL WINAPI FakeGetPointerTouchInfo(UINT32 id, POINTER_TOUCH_INFO* touch) {
    auto found = pointers.find(id);
    if (!pointerFunctionsAnswer || found == pointers.end() || found->second.type != PT_TOUCH) {
        return FALSE;
    }
    const FakePointer& pointer = found->second;
    *touch = {};
    touch->pointerInfo = InfoOf(id, pointer);
    if (pointer.width > 0) {
        touch->touchMask = TOUCH_MASK_CONTACTAREA;
        touch->rcContact = {pointer.at.x - pointer.width / 2, pointer.at.y - pointer.height / 2,
                            pointer.at.x + (pointer.width + 1) / 2,
                            pointer.at.y + (pointer.height + 1) / 2};
    }
    return TRUE;
}

BOOL WINAPI FakeGetPointerPenInfo(UINT32 id, POINTER_PEN_INFO* pen) {
    auto found = pointers.find(id);
    if (!pointerFunctionsAnswer || found == pointers.end() || found->second.type != PT_PEN) {
        return FALSE;
    }
    *pen = {};
    pen->pointerInfo = InfoOf(id, found->second);
    pen->penFlags = found->second.penFlags;
    pen->penMask = found->second.hasPressure ? PEN_MASK_PRESSURE : 0;
    pen->pressure = found->second.pressure;
    return TRUE;
}

BOOL WINAPI FakeGetPointerDeviceRects(HANDLE device, RECT* pointerDevice, RECT* display) {
    if (!deviceRectsAnswer || device != reinterpret_cast<HANDLE>(0x7A11)) {
        return FALSE;
    }
    *pointerDevice = deviceRect;
    *display = displayRect;
    return TRUE;
}

BOOL WINAPI FakeGetTouchInputInfo(HTOUCHINPUT, UINT count, TOUCHINPUT* inputs, int size) {
    if (size != sizeof(TOUCHINPUT) || count != touchInputs.size()) {
        return FALSE;
    }
    std::copy(touchInputs.begin(), touchInputs.end(), inputs);
    return TRUE;
}

BOOL WINAPI FakeCloseTouchInputHandle(HTOUCHINPUT) {
    ++touchHandlesClosed;
    return TRUE;
}

BOOL WINAPI PresentWhole(HWND, HDC, POINT*, SIZE* size, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                         DWORD) {
    presented.push_back({0, 0, size->cx, size->cy});
    return TRUE;
}

BOOL WINAPI PresentPart(HWND, const UPDATELAYEREDWINDOWINFO* info) {
    presented.push_back(*info->prcDirty);
    return TRUE;
}

constexpr WORD kDownFlags =
    POINTER_MESSAGE_FLAG_NEW | POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT;
constexpr WORD kMoveFlags = POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT;
constexpr WORD kUpFlags = POINTER_MESSAGE_FLAG_INRANGE;

// The overlay as the program makes it, without a toolbar, with the
// platform's pointer functions replaced and the presents recorded.
class PointerTest : public testing::Test {
protected:
    void SetUp() override {
        pointers.clear();
        pointerFunctionsAnswer = true;
        touchInputs.clear();
        touchHandlesClosed = 0;
        presented.clear();
        deviceRectsAnswer = false;
        gApp.history = History();
        gApp.contacts = ContactTracker();
        gApp.toolMode = ToolMode::Pencil;
        gApp.colourIndex = 0;
        gApp.strokeCounter = 0;
        OverlayStart start = {nullptr};
        overlay_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OVERLAY),
                                      nullptr, OverlayProc, reinterpret_cast<LPARAM>(&start));
        ASSERT_NE(overlay_, nullptr);
        gApp.pointerApi = {FakeGetPointerType,        FakeGetPointerInfo,
                           FakeGetPointerTouchInfo,   FakeGetPointerPenInfo,
                           FakeGetPointerDeviceRects, nullptr,
                           FakeGetTouchInputInfo,     FakeCloseTouchInputHandle};
        gApp.pointerPath = true;
        gApp.touchPath = false;
        gApp.updateLayeredWindow = PresentWhole;
        gApp.updateLayeredWindowIndirect = PresentPart;
        blank_ = Canvas();
    }

    void TearDown() override {
        SetMessageExtraInfo(0);
        DestroyWindow(overlay_);
        gApp.history = History();
        gApp.contacts = ContactTracker();
        gApp.toolMode = ToolMode::Pen;
        gApp.strokeCounter = 0;
        std::optional<std::string> config = ConfigFilePath();
        if (config) {
            DeleteFileA(config->c_str());
        }
    }

    Picture Canvas() const {
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(gApp.canvas.bits);
        return Picture(pixels, pixels + size_t(gApp.canvas.width) * size_t(gApp.canvas.height));
    }

    uint32_t At(int x, int y) const {
        GdiFlush();
        return static_cast<const uint32_t*>(gApp.canvas.bits)[y * gApp.canvas.width + x];
    }

    // Whether any pixel within two of (x, y) holds ink: Wine does not
    // anti-alias, and a line may lie a pixel off its points.
    bool InkNear(int x, int y) const {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (At(x + dx, y + dy) != blank_[(y + dy) * gApp.canvas.width + x + dx]) {
                    return true;
                }
            }
        }
        return false;
    }

    // Pixels in column x from y0 to y1 that differ from the blank canvas.
    int InkedInColumn(int x, int y0, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            count += At(x, y) != blank_[y * gApp.canvas.width + x];
        }
        return count;
    }

    LRESULT Send(UINT message, UINT32 id, WORD flags, POINT at) {
        pointers[id].at = at;
        return SendMessageA(overlay_, message, MAKEWPARAM(id, flags), MAKELPARAM(at.x, at.y));
    }

    void Down(UINT32 id, POINT at) { Send(WM_POINTERDOWN, id, kDownFlags, at); }
    void Move(UINT32 id, POINT at) { Send(WM_POINTERUPDATE, id, kMoveFlags, at); }
    void Up(UINT32 id, POINT at) { Send(WM_POINTERUP, id, kUpFlags, at); }

    // A finger dragged along a straight line in four steps.
    void Drag(UINT32 id, POINT from, POINT to) {
        Down(id, from);
        for (int i = 1; i <= 4; ++i) {
            Move(id, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        }
        Up(id, to);
    }

    HWND overlay_ = nullptr;
    Picture blank_;
};

// Each finger draws its own line as they move together, whether the
// platform tells the pointers' details or the messages alone serve; one
// undo takes both lines back to the very pixels before.
TEST_F(PointerTest, TwoWritersAtOnceDrawTwoLinesThatOneUndoTakesBack) {
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "pointer functions answer" : "messages alone");
        pointerFunctionsAnswer = answers;
        Picture before = Canvas();
        Down(1, {100, 100});
        Down(2, {100, 300});
        for (int x = 150; x <= 400; x += 50) {
            Move(1, {x, 100});
            Move(2, {x, 300});
        }
        EXPECT_TRUE(InkNear(250, 100));
        EXPECT_TRUE(InkNear(250, 300));
        EXPECT_FALSE(InkNear(250, 200)) << "no line between the fingers";
        Up(1, {400, 100});
        EXPECT_TRUE(gApp.history.StrokeOpen()) << "the step closed before the last lift";
        Up(2, {400, 300});
        EXPECT_EQ(gApp.history.UndoDepth(), 1u);
        EXPECT_EQ(gApp.strokeCounter, 2) << "each release counts";
        UndoOnOverlay(overlay_);
        EXPECT_TRUE(Canvas() == before) << "one undo took back both lines exactly";
        gApp.history = History();
        gApp.strokeCounter = 0;
    }
}

// Ten contacts at once each draw, and the segments of one WM_TOUCH frame
// reach the screen as one present of their union.
TEST_F(PointerTest, TouchFramesDrawEveryContactAndPresentOnce) {
    gApp.pointerPath = false;
    gApp.touchPath = true;
    auto frame = [&](DWORD flags, int x) {
        touchInputs.clear();
        for (DWORD id = 0; id < 10; ++id) {
            TOUCHINPUT input = {};
            input.x = x * 100;
            input.y = LONG(100 + 50 * id) * 100;
            input.dwID = id + 7;
            input.dwFlags = flags;
            touchInputs.push_back(input);
        }
        presented.clear();
        SendMessageA(overlay_, WM_TOUCH, MAKEWPARAM(touchInputs.size(), 0), 0x1234);
    };
    frame(TOUCHEVENTF_DOWN, 100);
    frame(TOUCHEVENTF_MOVE, 200);
    ASSERT_EQ(presented.size(), 1u) << "one present for the frame";
    EXPECT_LE(presented[0].top, 100);
    EXPECT_GE(presented[0].bottom, 550);
    frame(TOUCHEVENTF_UP, 250);
    for (int id = 0; id < 10; ++id) {
        EXPECT_TRUE(InkNear(150, 100 + 50 * id)) << "contact " << id;
    }
    EXPECT_EQ(touchHandlesClosed, 3) << "every touch handle closed";
    EXPECT_EQ(gApp.history.UndoDepth(), 1u);
}

// A palm takes back what it drew as a finger, then rubs out to the
// background along its way, a step of its own that one undo takes back;
// with palm=0 the same contact draws.
TEST_F(PointerTest, APalmTakesBackItsInkAndErasesUntilItLifts) {
    Drag(1, {100, 200}, {500, 200});
    Picture drawn = Canvas();
    ASSERT_TRUE(InkNear(300, 200));

    // The palm grows far enough from where it began that its disc does not
    // reach the start of its line.
    Down(2, {100, 400});
    Move(2, {250, 400});
    ASSERT_TRUE(InkNear(115, 400));
    pointers[2].width = 200;
    pointers[2].height = 80;
    Move(2, {600, 650});
    EXPECT_FALSE(InkNear(115, 400)) << "the palm's own line was taken back";
    Move(2, {300, 200});
    Up(2, {300, 200});
    EXPECT_EQ(At(300, 200), gApp.history.CurrentBackground().pixel) << "the palm erased";
    EXPECT_TRUE(InkNear(120, 200)) << "beyond the palm the line stays";
    EXPECT_EQ(gApp.history.UndoDepth(), 2u);
    UndoOnOverlay(overlay_);
    EXPECT_TRUE(Canvas() == drawn);

    WriteSetting("config", "palm", "0");
    Down(3, {150, 500});
    pointers[3].width = 200;
    pointers[3].height = 80;
    Move(3, {350, 500});
    Up(3, {350, 500});
    EXPECT_TRUE(InkNear(250, 500)) << "palm=0: a broad contact draws";
}

// The palm's 25 mm are the device's own where it tells its size, else the
// screen's DPI: a contact 60 px across is a palm on a panel of 2 px a
// millimetre (50 px), and a finger at 96 DPI (94 px).
TEST_F(PointerTest, ThePalmsMillimetresFollowTheDeviceWhereItTellsItsSize) {
    struct Case {
        const char* name;
        bool answers;
        bool palm;
    } cases[] = {{"device of 2 px a millimetre", true, true},
                 {"the screen's 96 DPI", false, false}};
    UINT32 id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deviceRectsAnswer = c.answers;
        deviceRect = {0, 0, 40000, 30000};
        displayRect = {0, 0, 800, 600};
        int y = c.palm ? 200 : 400;
        Down(++id, {100, y});
        pointers[id].width = 60;
        pointers[id].height = 60;
        Move(id, {400, y});
        Up(id, {400, y});
        EXPECT_EQ(InkNear(250, y), !c.palm);
    }
}

// The pen's eraser end and its eraser button erase whatever the tool;
// its pressure sets the width; a pen without pressure keeps the tool's.
TEST_F(PointerTest, ThePensOtherEndErasesAndItsPressureSetsTheWidth) {
    gApp.toolMode = ToolMode::Brush;
    struct Stroke {
        UINT32 id;
        bool hasPressure;
        UINT32 pressure;
        int y;
    } strokes[] = {{11, true, 0, 100}, {12, false, 0, 200}, {13, true, 1024, 300}};
    for (const Stroke& s : strokes) {
        pointers[s.id] = {PT_PEN, {}, 0, 0, 0, s.hasPressure, s.pressure, false};
        Drag(s.id, {100, s.y}, {500, s.y});
    }
    int light = InkedInColumn(300, 50, 150);
    int plain = InkedInColumn(300, 150, 250);
    int heavy = InkedInColumn(300, 250, 350);
    EXPECT_LT(light, plain);
    EXPECT_LT(plain, heavy);
    EXPECT_NEAR(light, 8, 3);
    EXPECT_NEAR(plain, 15, 3);
    EXPECT_NEAR(heavy, 23, 3);

    for (UINT32 flag : {UINT32(PEN_FLAG_INVERTED), UINT32(PEN_FLAG_ERASER)}) {
        UINT32 id = 20 + flag;
        pointers[id] = {PT_PEN, {}, 0, 0, flag, true, 1024, false};
        int x = flag == PEN_FLAG_INVERTED ? 200 : 400;
        Drag(id, {x, 50}, {x, 350});
        for (int y : {100, 200, 300}) {
            EXPECT_EQ(At(x, y), gApp.history.CurrentBackground().pixel)
                << "pen flag " << flag << " at y " << y;
        }
    }
    EXPECT_TRUE(InkNear(300, 200)) << "between the erasures the ink stays";
}

// With the laser, every finger and the pen draw into the laser's layer:
// the canvas and the history stay as they were, no lift counts towards the
// capture after every fifth stroke, and the hold starts once all have lifted.
TEST_F(PointerTest, EveryContactDrawsTheLaserAndNoneOfItIsInk) {
    gApp.toolMode = ToolMode::Laser;
    pointers[31] = {PT_PEN, {}, 0, 0, 0, true, 512, false};
    Down(1, {100, 100});
    Down(2, {100, 200});
    Down(31, {100, 300});
    for (int x = 150; x <= 400; x += 50) {
        Move(1, {x, 100});
        Move(2, {x, 200});
        Move(31, {x, 300});
    }
    ASSERT_EQ(gApp.laser.shownOn, overlay_);
    CanvasRect bounds = gApp.laser.bounds;
    EXPECT_LE(bounds.left, 100);
    EXPECT_GE(bounds.right, 400);
    EXPECT_LE(bounds.top, 100);
    EXPECT_GE(bounds.bottom, 300);
    EXPECT_FALSE(presented.empty());
    Up(1, {400, 100});
    Up(2, {400, 200});
    EXPECT_FALSE(KillTimer(overlay_, kLaserTimer)) << "the hold began with the pen still down";
    Up(31, {400, 300});
    EXPECT_TRUE(Canvas() == blank_);
    EXPECT_EQ(gApp.history.UndoDepth(), 0u);
    EXPECT_FALSE(gApp.history.StrokeOpen());
    EXPECT_EQ(gApp.strokeCounter, 0);
    EXPECT_TRUE(KillTimer(overlay_, kLaserTimer)) << "no hold after the last lift";
    LeaveLaserOut(overlay_);
}

// A contact that the platform cancels, or whose capture goes, takes back
// its own ink; the other's stays.
TEST_F(PointerTest, ACancelledContactTakesBackItsOwnInk) {
    for (bool captureLost : {false, true}) {
        SCOPED_TRACE(captureLost ? "capture lost" : "cancelled");
        Picture before = Canvas();
        Down(1, {100, 100});
        Down(2, {100, 300});
        Move(1, {400, 100});
        Move(2, {400, 300});
        ASSERT_TRUE(InkNear(250, 100));
        if (captureLost) {
            SendMessageA(overlay_, WM_POINTERCAPTURECHANGED, MAKEWPARAM(1, 0), 0);
        } else {
            pointers[1].canceled = true;
            Send(WM_POINTERUP, 1, POINTER_MESSAGE_FLAG_CANCELED, {400, 100});
            pointers[1].canceled = false;
        }
        EXPECT_FALSE(InkNear(250, 100)) << "the cancelled line is gone";
        EXPECT_TRUE(InkNear(250, 300));
        Up(2, {400, 300});
        UndoOnOverlay(overlay_);
        EXPECT_TRUE(Canvas() == before);
        gApp.history = History();
    }
}

// The mouse messages the platform makes of a drawn touch or pen draw
// nothing again; the mouse's own, and on Windows 7 a pen's, still draw.
TEST_F(PointerTest, PromotedMouseMessagesOfDrawnContactsDrawNothing) {
    struct Case {
        const char* name;
        bool pointerPath;
        bool touchPath;
        ULONG_PTR extra;
        bool draws;
    } cases[] = {
        {"touch, pointer path", true, false, kPromotedFromTouch, false},
        {"pen, pointer path", true, false, kPromotedFromPen, false},
        {"touch, touch path", false, true, kPromotedFromTouch, false},
        {"pen, touch path", false, true, kPromotedFromPen, true},
        {"the mouse", true, false, 0, true},
    };
    int y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gApp.pointerPath = c.pointerPath;
        gApp.touchPath = c.touchPath;
        size_t depth = gApp.history.UndoDepth();
        SetMessageExtraInfo(LPARAM(c.extra));
        SetCursorPos(100, y);
        SendMessageA(overlay_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, y));
        SetCursorPos(400, y);
        SendMessageA(overlay_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, y));
        SendMessageA(overlay_, WM_LBUTTONUP, 0, MAKELPARAM(400, y));
        SetMessageExtraInfo(0);
        POINT cursor = {};
        GetCursorPos(&cursor);
        ASSERT_EQ(cursor.y, y) << "the cursor could not be placed";
        EXPECT_EQ(InkNear(250, y), c.draws);
        EXPECT_EQ(gApp.history.UndoDepth(), depth + (c.draws ? 1 : 0));
        y += 100;
    }
}

}  // namespace
