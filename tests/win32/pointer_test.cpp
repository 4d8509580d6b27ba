// Touch and pen as the overlay's real window procedure gets them: pointer
// messages and WM_TOUCH, with the platform's pointer functions replaced by
// the test's own, which tell what a panel would.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "state/app_state.h"
#include "overlay/actions.h"
#include "overlay/overlay.h"
#include "overlay/pointer_input.h"
#include "res/resource.h"
#include "overlay/laser.h"
#include "settings/config.h"
#include "state/run_command.h"

namespace {

using Picture = std::vector<uint32_t>;

constexpr uint32_t kPromotedFromTouch = 0xFF515780;
constexpr uint32_t kPromotedFromPen = 0xFF515700;

// What the fake platform knows of each pointer.
struct FakePointer {
    DWORD type = PT_TOUCH;
    // Where the contact really is.
    POINT at = {};
    // Contact size in pixels; none when 0.
    int width = 0;
    int height = 0;
    UINT32 penFlags = 0;
    bool hasPressure = false;
    UINT32 pressure = 0;
    bool canceled = false;
    // The platform's prediction runs this far ahead of `at`.
    POINT lead = {};
    // The points the next message merged before `at`, oldest first.
    std::vector<POINT> merged;
};

std::map<UINT32, FakePointer> pointers;
// Whether the pointer functions answer at all; under Wine the touch one
// fails.
bool pointerFunctionsAnswer = true;
std::vector<TOUCHINPUT> touchInputs;
int touchHandlesClosed = 0;
std::vector<RECT> presented;
ULONG touchWindowFlags = 0;
// What the fake queue holds for PeekMessage, first to be taken first.
std::vector<MSG> queued;
// Where the mouse message being handled really was, when the platform
// tells it.
bool unpredictedAnswers = false;
POINT unpredicted = {};
// The device's size in hundredths of a millimetre and the screen's part it
// maps to, or none.
bool deviceRectsAnswer = false;
RECT deviceRect = {};
RECT displayRect = {};

POINTER_INFO InfoOf(UINT32 id, const FakePointer& pointer) {
    POINTER_INFO info = {};
    info.pointerType = pointer.type;
    info.pointerId = id;
    info.ptPixelLocation = {pointer.at.x + pointer.lead.x, pointer.at.y + pointer.lead.y};
    info.ptPixelLocationRaw = pointer.at;
    info.pointerFlags = pointer.canceled ? POINTER_FLAG_CANCELED : 0;
    info.sourceDevice = reinterpret_cast<HANDLE>(0x7A11);
    info.historyCount = UINT32(pointer.merged.size() + 1);
    return info;
}

POINTER_TOUCH_INFO TouchInfoOf(UINT32 id, const FakePointer& pointer) {
    POINTER_TOUCH_INFO touch = {};
    touch.pointerInfo = InfoOf(id, pointer);
    if (pointer.width > 0) {
        touch.touchMask = TOUCH_MASK_CONTACTAREA;
        touch.rcContact = {pointer.at.x - pointer.width / 2, pointer.at.y - pointer.height / 2,
                           pointer.at.x + (pointer.width + 1) / 2,
                           pointer.at.y + (pointer.height + 1) / 2};
    }
    return touch;
}

POINTER_PEN_INFO PenInfoOf(UINT32 id, const FakePointer& pointer) {
    POINTER_PEN_INFO pen = {};
    pen.pointerInfo = InfoOf(id, pointer);
    pen.penFlags = pointer.penFlags;
    pen.penMask = pointer.hasPressure ? PEN_MASK_PRESSURE : 0;
    pen.pressure = pointer.pressure;
    return pen;
}

// The pointer's points of the message, newest first, as the platform
// gives them: no more than the room, and the count it holds.
template <typename Info, typename Make>
BOOL FakeHistory(UINT32 id, UINT32* entries, Info* infos, Make make) {
    auto found = pointers.find(id);
    if (!pointerFunctionsAnswer || found == pointers.end()) {
        return FALSE;
    }
    FakePointer pointer = found->second;
    std::vector<POINT> points = pointer.merged;
    points.push_back(pointer.at);
    UINT32 room = *entries;
    *entries = UINT32(points.size());
    for (UINT32 i = 0; i < room && i < points.size(); ++i) {
        pointer.at = points[points.size() - 1 - i];
        pointer.merged.clear();
        infos[i] = make(id, pointer);
    }
    return TRUE;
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
    *touch = TouchInfoOf(id, found->second);
    return TRUE;
}

BOOL WINAPI FakeGetPointerPenInfo(UINT32 id, POINTER_PEN_INFO* pen) {
    auto found = pointers.find(id);
    if (!pointerFunctionsAnswer || found == pointers.end() || found->second.type != PT_PEN) {
        return FALSE;
    }
    *pen = PenInfoOf(id, found->second);
    return TRUE;
}

BOOL WINAPI FakeGetPointerInfoHistory(UINT32 id, UINT32* entries, POINTER_INFO* infos) {
    return FakeHistory(id, entries, infos, InfoOf);
}

BOOL WINAPI FakeGetPointerTouchInfoHistory(UINT32 id, UINT32* entries, POINTER_TOUCH_INFO* infos) {
    if (pointers.count(id) && pointers[id].type != PT_TOUCH) {
        return FALSE;
    }
    return FakeHistory(id, entries, infos, TouchInfoOf);
}

BOOL WINAPI FakeGetPointerPenInfoHistory(UINT32 id, UINT32* entries, POINTER_PEN_INFO* infos) {
    if (pointers.count(id) && pointers[id].type != PT_PEN) {
        return FALSE;
    }
    return FakeHistory(id, entries, infos, PenInfoOf);
}

BOOL WINAPI FakeRegisterTouchWindow(HWND, ULONG flags) {
    touchWindowFlags = flags;
    return TRUE;
}

DWORD WINAPI FakeGetUnpredictedMessagePos() {
    return MAKELONG(unpredicted.x, unpredicted.y);
}

BOOL WINAPI FakePeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    EXPECT_EQ(remove & PM_REMOVE, 0u) << "a look at the queue took a message from it";
    for (const MSG& waiting : queued) {
        if ((!window || waiting.hwnd == window) && waiting.message >= first &&
            waiting.message <= last) {
            *message = waiting;
            return TRUE;
        }
    }
    return FALSE;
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
        touchWindowFlags = 0;
        queued.clear();
        unpredictedAnswers = false;
        gApp.pointerPassedOn = false;
        gApp.passedOnDown = false;
        gApp.pages = ViewPages();
        gApp.contacts = ContactTracker();
        gApp.toolMode = ToolMode::Pencil;
        gApp.colourIndex = 0;
        gApp.strokeCounter = 0;
        OverlayStart start = {nullptr};
        overlay_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OVERLAY),
                                      nullptr, OverlayProc, reinterpret_cast<LPARAM>(&start));
        ASSERT_NE(overlay_, nullptr);
        PointerApi& api = gApp.pointerApi;
        api = {};
        api.getPointerType = FakeGetPointerType;
        api.getPointerInfo = FakeGetPointerInfo;
        api.getPointerTouchInfo = FakeGetPointerTouchInfo;
        api.getPointerPenInfo = FakeGetPointerPenInfo;
        api.getPointerDeviceRects = FakeGetPointerDeviceRects;
        api.getTouchInputInfo = FakeGetTouchInputInfo;
        api.closeTouchInputHandle = FakeCloseTouchInputHandle;
        api.getPointerInfoHistory = FakeGetPointerInfoHistory;
        api.getPointerTouchInfoHistory = FakeGetPointerTouchInfoHistory;
        api.getPointerPenInfoHistory = FakeGetPointerPenInfoHistory;
        api.peekMessage = FakePeekMessage;
        gApp.pointerPath = true;
        gApp.touchPath = false;
        gApp.updateLayeredWindow = PresentWhole;
        gApp.updateLayeredWindowIndirect = PresentPart;
        blank_ = Canvas();
    }

    void TearDown() override {
        SetMessageExtraInfo(0);
        HoldKeys({});
        DestroyWindow(overlay_);
        gApp.pages.ShownPage() = History();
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

    // The keys the thread's state holds down, as a press would see them.
    static void HoldKeys(std::initializer_list<BYTE> keys) {
        BYTE state[256] = {};
        for (BYTE key : keys) {
            state[key] = 0x80;
        }
        SetKeyboardState(state);
    }

    // A mouse message the platform made of a touch or a pen, with the
    // cursor where the platform put it.
    void Promoted(UINT message, WPARAM keyFlags, POINT cursor, ULONG_PTR extra) {
        SetCursorPos(cursor.x, cursor.y);
        SetMessageExtraInfo(LPARAM(extra));
        SendMessageA(overlay_, message, keyFlags, MAKELPARAM(cursor.x, cursor.y));
        SetMessageExtraInfo(0);
    }

    // One WM_TOUCH of the given contacts.
    void Touch(std::initializer_list<TOUCHINPUT> inputs) {
        touchInputs = inputs;
        SendMessageA(overlay_, WM_TOUCH, MAKEWPARAM(touchInputs.size(), 0), 0x1234);
    }

    static TOUCHINPUT Input(DWORD id, POINT at, DWORD flags) {
        TOUCHINPUT input = {};
        input.x = at.x * 100;
        input.y = at.y * 100;
        input.dwID = id;
        input.dwFlags = flags;
        return input;
    }

    void UseTouchPath() {
        gApp.pointerPath = false;
        gApp.touchPath = true;
    }

    uint32_t Background() const { return gApp.pages.ShownPage().CurrentBackground().pixel; }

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
        EXPECT_TRUE(gApp.pages.ShownPage().StrokeOpen()) << "the step closed before the last lift";
        Up(2, {400, 300});
        EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 1u);
        EXPECT_EQ(gApp.strokeCounter, 2) << "each release counts";
        UndoOnOverlay(overlay_);
        EXPECT_TRUE(Canvas() == before) << "one undo took back both lines exactly";
        gApp.pages.ShownPage() = History();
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
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 1u);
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
    EXPECT_EQ(At(300, 200), gApp.pages.ShownPage().CurrentBackground().pixel) << "the palm erased";
    EXPECT_TRUE(InkNear(120, 200)) << "beyond the palm the line stays";
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 2u);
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
            EXPECT_EQ(At(x, y), gApp.pages.ShownPage().CurrentBackground().pixel)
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
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 0u);
    EXPECT_FALSE(gApp.pages.ShownPage().StrokeOpen());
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
        gApp.pages.ShownPage() = History();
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
        size_t depth = gApp.pages.ShownPage().UndoDepth();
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
        EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), depth + (c.draws ? 1 : 0));
        y += 100;
    }
}

// A pen keeps its id while it hovers between strokes. A press with a shape's
// key is the mouse path's from its down to its up, and draws its shape
// there; the same pen's next press without the key is the pen's again, and
// its eraser end erases.
TEST_F(PointerTest, APensPressAfterAShapeIsThePensAgain) {
    pointers[5] = {PT_PEN};
    HoldKeys({VK_SHIFT});
    Down(5, {100, 200});
    EXPECT_FALSE(gApp.contacts.Tracks(5)) << "the shape's press was taken";
    Promoted(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {100, 200}, kPromotedFromPen);
    Move(5, {400, 200});
    Promoted(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, {400, 200}, kPromotedFromPen);
    Up(5, {400, 200});
    Promoted(WM_LBUTTONUP, MK_SHIFT, {400, 200}, kPromotedFromPen);
    HoldKeys({});
    ASSERT_TRUE(InkNear(250, 200)) << "the line drawn through the mouse path";
    ASSERT_EQ(gApp.pages.ShownPage().UndoDepth(), 1u);

    Send(WM_POINTERUPDATE, 5, POINTER_MESSAGE_FLAG_INRANGE, {250, 100});
    pointers[5].penFlags = PEN_FLAG_INVERTED;
    Down(5, {250, 150});
    EXPECT_TRUE(gApp.contacts.Tracks(5)) << "the next press went to the mouse path";
    Move(5, {250, 250});
    Up(5, {250, 250});
    EXPECT_EQ(At(250, 200), Background()) << "the eraser end erased the line";
    EXPECT_TRUE(InkNear(120, 200));
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 2u);
}

// The ink lies where the contact was, not where the platform predicted it
// would go: on the pointer path, and for the mouse messages a shape takes.
TEST_F(PointerTest, InkLiesAtTheRawPointNotThePredictedOne) {
    pointers[1].lead = {0, 40};
    Drag(1, {100, 200}, {400, 200});
    EXPECT_TRUE(InkNear(250, 200));
    EXPECT_FALSE(InkNear(250, 240)) << "drawn at the predicted point";

    gApp.pointerApi.getUnpredictedMessagePos = FakeGetUnpredictedMessagePos;
    HoldKeys({VK_SHIFT});
    Down(2, {100, 400});
    unpredicted = {100, 400};
    Promoted(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {100, 440}, kPromotedFromTouch);
    unpredicted = {400, 400};
    Promoted(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, {400, 440}, kPromotedFromTouch);
    Up(2, {400, 400});
    Promoted(WM_LBUTTONUP, MK_SHIFT, {400, 440}, kPromotedFromTouch);
    EXPECT_TRUE(InkNear(250, 400)) << "the shape at the unpredicted points";
    EXPECT_FALSE(InkNear(250, 440)) << "the shape at the predicted points";
}

// A move that merged three points on an arc draws through each of them,
// oldest first, and reaches the screen in one present, as do a pen's; a
// platform without the history draws the chord.
TEST_F(PointerTest, CoalescedPointsOnAnArcAreEachDrawnWithOnePresent) {
    struct Case {
        const char* name;
        DWORD type;
        bool history;
        int y;
    } cases[] = {{"touch", PT_TOUCH, true, 0},
                 {"pen", PT_PEN, true, 300},
                 {"no history", PT_TOUCH, false, 150}};
    UINT32 id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.history) {
            gApp.pointerApi.getPointerInfoHistory = nullptr;
            gApp.pointerApi.getPointerTouchInfoHistory = nullptr;
        }
        ++id;
        pointers[id] = {c.type};
        // A quarter and more of a circle about (300, 400 + y), radius 250.
        Down(id, {50, 400 + c.y});
        pointers[id].merged = {{123, 223 + c.y}, {300, 150 + c.y}};
        presented.clear();
        Move(id, {477, 223 + c.y});
        EXPECT_EQ(presented.size(), 1u) << "one present for the message";
        pointers[id].merged.clear();
        Up(id, {477, 223 + c.y});
        EXPECT_EQ(InkNear(300, 150 + c.y), c.history) << "the arc's top";
        EXPECT_EQ(InkNear(300, 296 + c.y), !c.history) << "the chord";
        gApp.pages.ShownPage() = History();
    }
}

// Windows 7's touch is asked for with its palm contacts and its moves
// unmerged; where pointer messages come, WM_TOUCH is not asked for.
TEST_F(PointerTest, TouchIsAskedForWithPalmsAndFineTouch) {
    gApp.pointerApi.registerTouchWindow = FakeRegisterTouchWindow;
    gApp.pointerApi.getPointerInfo = nullptr;
    ChooseTouchOrPointer(overlay_);
    EXPECT_EQ(touchWindowFlags, ULONG(TWF_WANTPALM | TWF_FINETOUCH));
    EXPECT_TRUE(gApp.touchPath);
    EXPECT_FALSE(gApp.pointerPath);

    touchWindowFlags = 0;
    gApp.pointerApi.getPointerInfo = FakeGetPointerInfo;
    ChooseTouchOrPointer(overlay_);
    EXPECT_EQ(touchWindowFlags, 0u);
    EXPECT_FALSE(gApp.touchPath);
}

// A contact WM_TOUCH names a palm is one without a contact area: it rubs
// out the palm's disc along its way and draws nothing. A finger landing
// by it just after it lifts is of the lifting hand, though its time is a
// device's own clock and the palm's the system's.
TEST_F(PointerTest, APalmOfWmTouchWithoutAnAreaErasesAndSilencesItsHand) {
    UseTouchPath();
    Touch({Input(1, {100, 200}, TOUCHEVENTF_DOWN)});
    Touch({Input(1, {300, 200}, TOUCHEVENTF_MOVE)});
    Touch({Input(1, {500, 200}, TOUCHEVENTF_UP)});
    ASSERT_TRUE(InkNear(300, 200));

    auto palm = [](POINT at, DWORD flags) {
        TOUCHINPUT input = Input(2, at, flags | TOUCHEVENTF_PALM);
        input.dwMask = TOUCHINPUTMASKF_TIMEFROMSYSTEM;
        input.dwTime = GetTickCount();
        return input;
    };
    Touch({palm({300, 150}, TOUCHEVENTF_DOWN)});
    Touch({palm({300, 250}, TOUCHEVENTF_MOVE)});
    Touch({palm({300, 250}, TOUCHEVENTF_UP)});
    EXPECT_EQ(At(300, 200), Background()) << "the palm erased the line";
    EXPECT_EQ(At(300, 240), Background()) << "the palm drew";
    EXPECT_TRUE(InkNear(120, 200)) << "beyond the palm's disc the line stays";

    TOUCHINPUT finger = Input(3, {320, 260}, TOUCHEVENTF_DOWN);
    finger.dwTime = 7;
    Touch({finger});
    finger = Input(3, {420, 300}, TOUCHEVENTF_MOVE);
    finger.dwTime = 9;
    Touch({finger});
    finger.dwFlags = TOUCHEVENTF_UP;
    Touch({finger});
    EXPECT_FALSE(InkNear(370, 280)) << "a finger of the lifting hand drew";
}

// Ctrl held as a finger lands on Windows 7 makes a rectangle through the
// mouse messages the platform makes of it, whether the mouse press comes
// before the WM_TOUCH of the landing or after; the contact draws no
// freehand line, and the finger after it, without the key, draws freehand
// again.
TEST_F(PointerTest, ShapesByTouchOnWmTouch) {
    UseTouchPath();
    HoldKeys({VK_CONTROL});
    Touch({Input(3, {100, 300}, TOUCHEVENTF_DOWN)});
    Promoted(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, {100, 300}, kPromotedFromTouch);
    Touch({Input(3, {250, 400}, TOUCHEVENTF_MOVE)});
    Promoted(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, {250, 400}, kPromotedFromTouch);
    Touch({Input(3, {400, 500}, TOUCHEVENTF_MOVE)});
    Promoted(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, {400, 500}, kPromotedFromTouch);
    Touch({Input(3, {400, 500}, TOUCHEVENTF_UP)});
    Promoted(WM_LBUTTONUP, MK_CONTROL, {400, 500}, kPromotedFromTouch);
    EXPECT_TRUE(InkNear(250, 300)) << "the rectangle's top";
    EXPECT_TRUE(InkNear(400, 400)) << "the rectangle's right side";
    EXPECT_FALSE(InkNear(175, 350)) << "a freehand line";
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 1u);

    HoldKeys({});
    Touch({Input(4, {100, 600}, TOUCHEVENTF_DOWN)});
    Promoted(WM_LBUTTONDOWN, MK_LBUTTON, {100, 600}, kPromotedFromTouch);
    Touch({Input(4, {400, 600}, TOUCHEVENTF_MOVE)});
    Promoted(WM_MOUSEMOVE, MK_LBUTTON, {400, 600}, kPromotedFromTouch);
    Touch({Input(4, {400, 600}, TOUCHEVENTF_UP)});
    Promoted(WM_LBUTTONUP, 0, {400, 600}, kPromotedFromTouch);
    EXPECT_TRUE(InkNear(250, 600));
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 2u) << "drawn once, by the touch path";

    // The mouse press ahead of the WM_TOUCH in which the finger lands.
    HoldKeys({VK_CONTROL});
    Promoted(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, {500, 100}, kPromotedFromTouch);
    Touch({Input(5, {500, 100}, TOUCHEVENTF_DOWN)});
    Touch({Input(5, {700, 250}, TOUCHEVENTF_MOVE)});
    Promoted(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, {700, 250}, kPromotedFromTouch);
    Touch({Input(5, {700, 250}, TOUCHEVENTF_UP)});
    Promoted(WM_LBUTTONUP, MK_CONTROL, {700, 250}, kPromotedFromTouch);
    EXPECT_TRUE(InkNear(600, 100)) << "the second rectangle's top";
    EXPECT_FALSE(InkNear(600, 175)) << "a freehand line";
    EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), 3u);
    HoldKeys({});
}

// Ctrl+Z, a clear, a board or a page with a finger still down ends its step: the
// command acts on what it drew so far, the finger draws nothing more
// until it lifts, and a finger landing after the command draws a step of
// its own.
TEST_F(PointerTest, ACommandMidContactEndsTheContactsStep) {
    struct Case {
        const char* name;
        Command command;
        // Steps to undo once both fingers lifted.
        size_t depth;
    } cases[] = {{"Ctrl+Z", Command::Undo, 1},
                 {"clear", Command::Clear, 3},
                 {"board", Command::WhiteBoard, 1},
                 {"page", Command::NextPage, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gApp.pages.ShownPage() = History();
        ShowWindow(overlay_, SW_SHOW);
        Picture before = Canvas();
        Down(1, {100, 200});
        Move(1, {300, 200});
        ASSERT_TRUE(InkNear(200, 200));
        RunCommand({overlay_, nullptr}, {c.command});
        Picture after = Canvas();
        if (c.command == Command::Undo) {
            EXPECT_TRUE(after == before) << "the stroke so far taken back";
        }
        Move(1, {500, 200});
        Move(1, {500, 300});
        EXPECT_TRUE(Canvas() == after) << "the finger drew after the command";
        Down(2, {100, 400});
        Move(2, {300, 400});
        Up(2, {300, 400});
        EXPECT_TRUE(InkNear(200, 400)) << "a finger after the command draws";
        Up(1, {500, 300});
        EXPECT_EQ(gApp.pages.ShownPage().UndoDepth(), c.depth);
        EXPECT_FALSE(gApp.pages.ShownPage().StrokeOpen());
        UndoOnOverlay(overlay_);
        EXPECT_TRUE(Canvas() == after) << "the later finger's ink is a step of its own";
    }
}

// An id that comes down again while still followed (its lift was lost)
// starts a new stroke where it lands: no line from where it was last seen.
TEST_F(PointerTest, AnIdDownAgainStartsANewStroke) {
    Down(1, {100, 100});
    Move(1, {200, 100});
    Down(1, {100, 400});
    Move(1, {200, 400});
    Up(1, {200, 400});
    EXPECT_TRUE(InkNear(150, 100));
    EXPECT_TRUE(InkNear(150, 400));
    EXPECT_FALSE(InkNear(150, 250)) << "a line from where the id was last seen";
    EXPECT_FALSE(gApp.pages.ShownPage().StrokeOpen());
}

// A contact's ink waits for the present only while a message of the
// overlay's own contacts is queued: a finger resting on the toolbar, whose
// messages go there, or a pointer passed on for a shape, holds nothing
// back.
TEST_F(PointerTest, OnlyTheOverlaysOwnContactsHoldThePresentBack) {
    HWND toolbar = reinterpret_cast<HWND>(0x7B00);
    auto waiting = [](HWND window, UINT message, UINT32 id) {
        MSG next = {};
        next.hwnd = window;
        next.message = message;
        next.wParam = MAKEWPARAM(id, kMoveFlags);
        return next;
    };
    HoldKeys({VK_SHIFT});
    Down(7, {600, 600});
    HoldKeys({});
    ASSERT_FALSE(gApp.contacts.Tracks(7));
    Down(1, {100, 200});
    queued = {waiting(toolbar, WM_POINTERUPDATE, 9), waiting(overlay_, WM_POINTERUPDATE, 7)};
    presented.clear();
    Move(1, {300, 200});
    EXPECT_EQ(presented.size(), 1u) << "the ink waited for another's messages";

    queued = {waiting(overlay_, WM_POINTERUPDATE, 1)};
    presented.clear();
    Move(1, {400, 200});
    EXPECT_TRUE(presented.empty()) << "the finger's own next move is queued";
    queued.clear();
    Move(1, {500, 200});
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_LE(presented[0].left, 300) << "one present of both moves";
    Up(1, {500, 200});
    Up(7, {600, 600});
}

}  // namespace
