// Built for Windows 8's declarations of pointer input (see CMakeLists.txt);
// nothing of it is imported: every function comes through gApp.pointerApi.
#include "overlay/pointer_input.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/guarded.h"
#include "capture/capture.h"
#include "drawing/contacts.h"
#include "overlay/actions.h"
#include "overlay/canvas.h"
#include "overlay/laser.h"
#include "overlay/pens.h"
#include "overlay/shape_stroke.h"
#include "settings/config.h"
#include "settings/config_rules.h"
#include "state/app_state.h"

static_assert(WINVER >= 0x0602, "pointer input needs Windows 8's declarations");

namespace {

// GetMessageExtraInfo() of a mouse message that the platform made of a
// touch or a pen; the bit below the signature tells touch from pen.
constexpr ULONG_PTR kPromotedMask = 0xFFFFFF00;
constexpr ULONG_PTR kPromotedSignature = 0xFF515700;
constexpr ULONG_PTR kPromotedFromTouch = 0x80;

constexpr long long kHimetricPerMillimetre = 100;
constexpr long long kTenthMillimetresPerInch = 254;

// WM_TOUCH beyond this many contacts in one message is read in part: no
// panel reports as many.
constexpr UINT kMostTouches = 64;

// A move's merged points beyond this many are not read: the newest are, and
// the oldest are left as a chord.
constexpr UINT32 kMostMergedPoints = 64;

// The threshold in pixels of a palm on `device`: the device's own scale
// where the platform tells its size, else the screen's DPI. The setting is
// read as each step opens.
int PalmThresholdPixels(HANDLE device) {
    long long millimetres = PalmMillimetres(ReadSetting("config", "palm"));
    if (millimetres == 0) {
        return 0;
    }
    RECT deviceRect = {};
    RECT displayRect = {};
    const PointerApi& api = gApp.pointerApi;
    if (device && api.getPointerDeviceRects &&
        api.getPointerDeviceRects(device, &deviceRect, &displayRect)) {
        long long himetric = deviceRect.right - deviceRect.left;
        long long pixels = displayRect.right - displayRect.left;
        if (himetric > 0 && pixels > 0) {
            return int(std::max(
                1LL, (millimetres * kHimetricPerMillimetre * pixels + himetric / 2) / himetric));
        }
    }
    long long dpi = gApp.dpi > 0 ? gApp.dpi : kReferenceDpi;
    return int(std::max(
        1LL, (millimetres * 10 * dpi + kTenthMillimetresPerInch / 2) / kTenthMillimetresPerInch));
}

// The eraser draws no colour: its contacts take the tip. The others draw
// with the tool's pen, scaled as the mouse's is.
ContactTool CurrentTool() {
    ContactTool tool;
    bool eraser = gApp.toolMode == ToolMode::Eraser;
    ToolMode drawing = eraser ? gApp.toolBeforeEraser : gApp.toolMode;
    tool.pen = StrokePenFor(drawing, gApp.colourIndex, gApp.dpi);
    tool.eraser = eraser;
    tool.eraserTip = Scaled(ToolFor(ToolMode::Eraser).width, gApp.dpi);
    tool.palmThreshold = gApp.palmThreshold;
    return tool;
}

POINT ToPoint(CanvasPoint point) {
    return {point.x, point.y};
}

// Whether the next pointer message the overlay is to take may change what
// its own contacts drew: one of a contact of the open step, or a WM_TOUCH,
// which brings only the overlay's. A finger resting on the toolbar sends
// its messages there, and a pointer left to the mouse path or a contact
// whose step a command ended draws nothing here: neither holds ink back.
bool OwnContactPending(HWND overlay) {
    const PointerApi& api = gApp.pointerApi;
    MSG next = {};
    // Input and posted messages only: a message sent from another thread
    // would otherwise run in the middle of a frame.
    constexpr UINT kLook = PM_NOREMOVE | PM_NOYIELD | PM_QS_INPUT | PM_QS_POSTMESSAGE;
    if (!api.peekMessage || !api.peekMessage(&next, overlay, WM_TOUCH, WM_POINTERUP, kLook)) {
        return false;
    }
    if (next.message == WM_TOUCH) {
        return true;
    }
    bool contactMessage = next.message == WM_POINTERUPDATE || next.message == WM_POINTERDOWN ||
                          next.message == WM_POINTERUP;
    return contactMessage && gApp.contacts.InStep(GET_POINTERID_WPARAM(next.wParam));
}

// The contacts' changes reach the screen once their input of this moment is
// all taken: one present for all the contacts that moved together.
void PresentWhenInputTaken(HWND overlay, bool now) {
    if (!now && OwnContactPending(overlay)) {
        return;
    }
    CanvasRect dirty = gApp.pendingPresent;
    gApp.pendingPresent = {};
    if (!dirty.Empty()) {
        PresentCanvasRect(overlay, dirty);
    }
}

// Carries out the tracker's events: the ink first, then one present of
// what changed, then the step's end and the releases counted, as a mouse
// stroke's release is counted after its end.
void CarryOut(HWND overlay, const std::vector<InkEvent>& events) {
    if (gApp.toolMode == ToolMode::Laser) {
        RunLaserFrame(overlay, events);
        return;
    }
    int releases = 0;
    bool closes = false;
    for (const InkEvent& event : events) {
        CanvasRect changed = {};
        switch (event.kind) {
            case InkEventKind::OpenStep:
                OpenInkAction();
                break;
            case InkEventKind::Segment:
                changed = InkSegmentAction(event.contact, ToPoint(event.from), ToPoint(event.to),
                                           event.pen);
                break;
            case InkEventKind::Erase:
                changed = InkEraseAction(event.contact, ToPoint(event.from), ToPoint(event.to),
                                         event.pen.width);
                break;
            case InkEventKind::TakeBack:
                changed = TakeBackContactAction(event.contact);
                break;
            case InkEventKind::Release:
                ++releases;
                break;
            case InkEventKind::CloseStep:
                closes = true;
                break;
        }
        gApp.pendingPresent = UnionRect(gApp.pendingPresent, changed);
    }
    PresentWhenInputTaken(overlay, closes);
    if (closes) {
        CloseStrokeAction();
    }
    for (int i = 0; i < releases; ++i) {
        CountStrokeForCapture();
    }
}

// Carries out one frame: a message's points, oldest first, or a WM_TOUCH's
// contacts.
void RunFrame(HWND overlay, DWORD timeMs, const std::vector<Contact>& contacts) {
    std::vector<InkEvent> events;
    if (!RunGuarded([&] { events = gApp.contacts.Frame(timeMs, contacts, CurrentTool()); })) {
        return;
    }
    // A mouse stroke under way ends: the contacts' ink takes the history's
    // open action, and the mouse's next moves would draw outside any.
    if (!events.empty()) {
        gApp.drawing = false;
        gApp.erasing = false;
        gApp.drawingShape = false;
    }
    CarryOut(overlay, events);
}

// A dialog procedure's "handled", with the window's own result 0: the
// platform then makes no mouse message of the pointer.
INT_PTR Handled(HWND overlay) {
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, 0);
    return TRUE;
}

// The contact as the message tells it, and the points the platform merged
// into the message before its own, oldest first.
struct PointerRead {
    Contact contact;
    std::vector<Contact> earlier;
    DWORD timeMs = 0;
    HANDLE device = nullptr;
    bool inContact = false;
};

PointerKind KindOf(UINT32 id) {
    DWORD type = PT_TOUCH;
    const PointerApi& api = gApp.pointerApi;
    if (!api.getPointerType || !api.getPointerType(id, &type)) {
        return PointerKind::Touch;
    }
    return type == PT_PEN     ? PointerKind::Pen
           : type == PT_MOUSE ? PointerKind::Mouse
                              : PointerKind::Touch;
}

// Where the contact really was: the predicted point runs ahead of a quick
// stroke, and its overshoot would stay in the ink.
void TakeInfo(const POINTER_INFO& info, Contact& contact) {
    contact.at = {info.ptPixelLocationRaw.x, info.ptPixelLocationRaw.y};
    contact.cancelled = contact.cancelled || (info.pointerFlags & POINTER_FLAG_CANCELED) != 0;
}

void TakeTouch(const POINTER_TOUCH_INFO& touch, Contact& contact) {
    TakeInfo(touch.pointerInfo, contact);
    int width = touch.rcContact.right - touch.rcContact.left;
    int height = touch.rcContact.bottom - touch.rcContact.top;
    if ((touch.touchMask & TOUCH_MASK_CONTACTAREA) && width > 0 && height > 0) {
        contact.size = ContactSize{width, height};
    }
}

void TakePen(const POINTER_PEN_INFO& pen, Contact& contact) {
    TakeInfo(pen.pointerInfo, contact);
    contact.penInverted = (pen.penFlags & PEN_FLAG_INVERTED) != 0;
    contact.penEraser = (pen.penFlags & PEN_FLAG_ERASER) != 0;
    if (pen.penMask & PEN_MASK_PRESSURE) {
        contact.pressure = int(std::min<UINT32>(pen.pressure, 1024));
    }
}

// The points a move merged before its own, oldest first: the platform
// gives them newest first, its own point among them. None where it keeps
// none or cannot tell them; no more than the room the bound allows.
template <typename Info, typename Take>
std::vector<Contact> EarlierPoints(BOOL(WINAPI* history)(UINT32, UINT32*, Info*),
                                   const Contact& newest, UINT32 historyCount, Take take) {
    std::vector<Contact> points;
    if (!history || historyCount < 2) {
        return points;
    }
    UINT32 room = std::min(historyCount, kMostMergedPoints);
    std::vector<Info> entries(room);
    UINT32 count = room;
    if (!history(newest.id, &count, entries.data())) {
        return points;
    }
    count = std::min(count, room);
    for (UINT32 i = count; i-- > 1;) {
        Contact point;
        point.id = newest.id;
        point.kind = newest.kind;
        take(entries[i], point);
        point.cancelled = false;
        points.push_back(point);
    }
    return points;
}

// The message's own id and position serve where the platform tells no
// more: GetPointerTouchInfo fails under Wine, and a driver may report no
// contact size. The merged points are read for a contact followed already.
PointerRead ReadPointer(WPARAM wParam, LPARAM lParam, bool withEarlier) {
    PointerRead read;
    Contact& contact = read.contact;
    contact.id = GET_POINTERID_WPARAM(wParam);
    contact.at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    contact.cancelled = IS_POINTER_CANCELED_WPARAM(wParam);
    read.inContact = IS_POINTER_INCONTACT_WPARAM(wParam);
    contact.kind = KindOf(contact.id);
    const PointerApi& api = gApp.pointerApi;
    POINTER_INFO info = {};
    bool known = false;
    if (contact.kind == PointerKind::Touch && api.getPointerTouchInfo) {
        POINTER_TOUCH_INFO touch = {};
        if (api.getPointerTouchInfo(contact.id, &touch)) {
            info = touch.pointerInfo;
            known = true;
            TakeTouch(touch, contact);
            if (withEarlier) {
                read.earlier = EarlierPoints(api.getPointerTouchInfoHistory, contact,
                                             info.historyCount, TakeTouch);
            }
        }
    } else if (contact.kind == PointerKind::Pen && api.getPointerPenInfo) {
        POINTER_PEN_INFO pen = {};
        if (api.getPointerPenInfo(contact.id, &pen)) {
            info = pen.pointerInfo;
            known = true;
            TakePen(pen, contact);
            if (withEarlier) {
                read.earlier = EarlierPoints(api.getPointerPenInfoHistory, contact,
                                             info.historyCount, TakePen);
            }
        }
    }
    if (!known && api.getPointerInfo && api.getPointerInfo(contact.id, &info)) {
        known = true;
        TakeInfo(info, contact);
        if (withEarlier) {
            read.earlier =
                EarlierPoints(api.getPointerInfoHistory, contact, info.historyCount, TakeInfo);
        }
    }
    if (known) {
        read.timeMs = info.dwTime;
        read.device = info.sourceDevice;
    }
    if (read.timeMs == 0) {
        read.timeMs = GetTickCount();
    }
    return read;
}

// Each press decides for itself: a touch or a pen that lands with the shape
// keys held, no step open and no other press passed on, is left whole to
// the mouse path, which keeps the shapes.
bool PassOnForShape(UINT32 id, PointerKind kind) {
    if (gApp.passedOnDown && gApp.passedOnPointer != id) {
        return false;
    }
    bool shape = !gApp.contacts.StepOpen() && kind != PointerKind::Mouse && ShapeKeysHeld();
    gApp.pointerPassedOn = shape;
    gApp.passedOnPointer = id;
    gApp.passedOnDown = shape;
    return shape;
}

INT_PTR OnPointer(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT32 id = GET_POINTERID_WPARAM(wParam);
    bool down = message == WM_POINTERDOWN;
    // A press passed on is the platform's from its down to its up: a window
    // that handles some of a pointer's messages and not others gets what
    // the platform leaves undefined.
    if (gApp.passedOnDown && gApp.passedOnPointer == id && !down) {
        if (message != WM_POINTERUPDATE || !IS_POINTER_INCONTACT_WPARAM(wParam)) {
            gApp.passedOnDown = false;
        }
        return 0;
    }
    gApp.pointerPath = true;
    bool tracked = gApp.contacts.Tracks(id);
    PointerRead read;
    if (message == WM_POINTERCAPTURECHANGED) {
        read.contact.id = id;
        read.contact.cancelled = true;
        read.timeMs = GetTickCount();
    } else {
        read = ReadPointer(wParam, lParam, tracked && !down);
    }
    Contact& contact = read.contact;
    contact.up = message == WM_POINTERUP || (tracked && !read.inContact);
    // A followed id that comes down again lifted unseen.
    contact.lands = tracked && (down || IS_POINTER_NEW_WPARAM(wParam));
    bool lands = (!tracked || contact.lands) && !contact.up && !contact.cancelled && read.inContact;
    if (!tracked && !lands) {
        // Hovering, or a pointer that landed elsewhere: nothing to draw, and
        // nothing for the platform to make mouse input of.
        PresentWhenInputTaken(overlay, false);
        return Handled(overlay);
    }
    if (lands && !tracked && PassOnForShape(id, contact.kind)) {
        return 0;
    }
    if (lands && !gApp.contacts.StepOpen()) {
        gApp.palmThreshold = PalmThresholdPixels(read.device);
    }
    std::vector<Contact> frame = std::move(read.earlier);
    frame.push_back(contact);
    RunFrame(overlay, read.timeMs, frame);
    return Handled(overlay);
}

}  // namespace

void TakePointerInput(HWND overlay) {
    gApp.pointerApi = ResolvePointerApi();
    ChooseTouchOrPointer(overlay);
}

// The palm is asked for, or the platform holds palm contacts back and
// delays every touch while it decides; fine touch keeps moves unmerged.
void ChooseTouchOrPointer(HWND overlay) {
    const PointerApi& api = gApp.pointerApi;
    // Where pointer messages come, WM_TOUCH would only take touches from
    // them; SM_MAXIMUMTOUCHES may read 0 where touch works, so it is not
    // asked.
    gApp.touchPath = false;
    gApp.pointerPath = api.getPointerInfo != nullptr;
    if (!gApp.pointerPath && api.registerTouchWindow && api.getTouchInputInfo &&
        api.closeTouchInputHandle) {
        gApp.touchPath = api.registerTouchWindow(overlay, TWF_WANTPALM | TWF_FINETOUCH) != FALSE;
    }
}

INT_PTR OnOverlayPointerDown(HWND overlay, WPARAM wParam, LPARAM lParam) {
    return OnPointer(overlay, WM_POINTERDOWN, wParam, lParam);
}

INT_PTR OnOverlayPointerUpdate(HWND overlay, WPARAM wParam, LPARAM lParam) {
    return OnPointer(overlay, WM_POINTERUPDATE, wParam, lParam);
}

INT_PTR OnOverlayPointerUp(HWND overlay, WPARAM wParam, LPARAM lParam) {
    return OnPointer(overlay, WM_POINTERUP, wParam, lParam);
}

INT_PTR OnOverlayPointerCaptureChanged(HWND overlay, WPARAM wParam) {
    return OnPointer(overlay, WM_POINTERCAPTURECHANGED, wParam, 0);
}

// Sizes come in hundredths of a pixel, and only with the contact-area
// flag. A pen here is left to its mouse messages, as Windows 7 gives it.
// The time is the system's only where the input says so; a device's own
// clock may run at any rate, so the frame then takes the system's now, and
// the lifting hand's 150 ms are measured on one clock.
INT_PTR OnOverlayTouch(HWND overlay, WPARAM wParam, LPARAM lParam) {
    const PointerApi& api = gApp.pointerApi;
    auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    TOUCHINPUT inputs[kMostTouches];
    UINT count = std::min<UINT>(LOWORD(wParam), kMostTouches);
    BOOL read = api.getTouchInputInfo && count > 0 &&
                api.getTouchInputInfo(handle, count, inputs, sizeof(TOUCHINPUT));
    if (api.closeTouchInputHandle) {
        api.closeTouchInputHandle(handle);
    }
    if (!read) {
        return Handled(overlay);
    }
    gApp.touchPath = true;
    DWORD systemTime = 0;
    bool lands = false;
    std::vector<Contact> frame;
    bool made = RunGuarded([&] {
        for (UINT i = 0; i < count; ++i) {
            const TOUCHINPUT& input = inputs[i];
            if (input.dwFlags & TOUCHEVENTF_PEN) {
                continue;
            }
            bool up = (input.dwFlags & TOUCHEVENTF_UP) != 0;
            bool down = !up && (input.dwFlags & TOUCHEVENTF_DOWN) != 0;
            // A contact passed on for a shape is the mouse path's until it
            // lifts.
            if (gApp.passedOnDown && gApp.passedOnPointer == input.dwID && !down) {
                gApp.passedOnDown = !up;
                continue;
            }
            bool tracked = gApp.contacts.Tracks(input.dwID);
            if (down && !tracked && !lands && PassOnForShape(input.dwID, PointerKind::Touch)) {
                continue;
            }
            Contact contact;
            contact.id = input.dwID;
            contact.at = {TOUCH_COORD_TO_PIXEL(input.x), TOUCH_COORD_TO_PIXEL(input.y)};
            if (input.dwMask & TOUCHINPUTMASKF_CONTACTAREA) {
                contact.size = ContactSize{TOUCH_COORD_TO_PIXEL(int(input.cxContact)),
                                           TOUCH_COORD_TO_PIXEL(int(input.cyContact))};
            }
            contact.palm = (input.dwFlags & TOUCHEVENTF_PALM) != 0;
            contact.up = up;
            contact.lands = down && tracked;
            lands = lands || (!up && (!tracked || down));
            if (input.dwMask & TOUCHINPUTMASKF_TIMEFROMSYSTEM) {
                systemTime = input.dwTime;
            }
            frame.push_back(contact);
        }
    });
    if (!made || frame.empty()) {
        return Handled(overlay);
    }
    if (lands && !gApp.contacts.StepOpen()) {
        gApp.palmThreshold = PalmThresholdPixels(nullptr);
    }
    RunFrame(overlay, systemTime ? systemTime : GetTickCount(), frame);
    return Handled(overlay);
}

void EndContactsStep(HWND overlay) {
    std::vector<InkEvent> events;
    if (RunGuarded([&] { events = gApp.contacts.EndStep(); })) {
        CarryOut(overlay, events);
    }
}

// The latest press passed on draws its shape through these messages. On
// Windows 7 a touch's mouse press may come before the WM_TOUCH in which it
// lands: the keys that will pass the contact on let its press through.
bool IsPromotedFromDrawnContact() {
    auto extra = static_cast<ULONG_PTR>(GetMessageExtraInfo());
    if ((extra & kPromotedMask) != kPromotedSignature || gApp.pointerPassedOn) {
        return false;
    }
    if (gApp.pointerPath) {
        return true;
    }
    bool shapeToCome = !gApp.contacts.StepOpen() && ShapeKeysHeld();
    return gApp.touchPath && (extra & kPromotedFromTouch) != 0 && !shapeToCome;
}

std::optional<POINT> UnpredictedPromotedPoint() {
    auto extra = static_cast<ULONG_PTR>(GetMessageExtraInfo());
    const PointerApi& api = gApp.pointerApi;
    if ((extra & kPromotedMask) != kPromotedSignature || !api.getUnpredictedMessagePos) {
        return std::nullopt;
    }
    DWORD at = api.getUnpredictedMessagePos();
    return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}
