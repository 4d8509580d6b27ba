// Built for Windows 8's declarations of pointer input (see CMakeLists.txt);
// nothing of it is imported: every function comes through gApp.pointerApi.
#include "overlay/pointer_input.h"

#include <algorithm>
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

// The contacts' changes reach the screen once the input of this moment is
// all taken: one present for all the contacts that moved together.
void PresentWhenInputTaken(HWND overlay, bool now) {
    DWORD queued = HIWORD(GetQueueStatus(QS_POINTER | QS_TOUCH));
    if (!now && (queued & (QS_POINTER | QS_TOUCH)) != 0) {
        return;
    }
    CanvasRect dirty = gApp.pendingPresent;
    gApp.pendingPresent = {};
    if (!dirty.Empty()) {
        PresentCanvasRect(overlay, dirty);
    }
}

// Carries out one frame: the ink first, then one present of what changed,
// then the step's end and the releases counted, as a mouse stroke's
// release is counted after its end.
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

// A dialog procedure's "handled", with the window's own result 0: the
// platform then makes no mouse message of the pointer.
INT_PTR Handled(HWND overlay) {
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, 0);
    return TRUE;
}

struct PointerRead {
    Contact contact;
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

// The message's own id and position serve where the platform tells no
// more: GetPointerTouchInfo fails under Wine, and a driver may report no
// contact size.
PointerRead ReadPointer(WPARAM wParam, LPARAM lParam) {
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
            int width = touch.rcContact.right - touch.rcContact.left;
            int height = touch.rcContact.bottom - touch.rcContact.top;
            if ((touch.touchMask & TOUCH_MASK_CONTACTAREA) && width > 0 && height > 0) {
                contact.size = ContactSize{width, height};
            }
        }
    } else if (contact.kind == PointerKind::Pen && api.getPointerPenInfo) {
        POINTER_PEN_INFO pen = {};
        if (api.getPointerPenInfo(contact.id, &pen)) {
            info = pen.pointerInfo;
            known = true;
            contact.penInverted = (pen.penFlags & PEN_FLAG_INVERTED) != 0;
            contact.penEraser = (pen.penFlags & PEN_FLAG_ERASER) != 0;
            if (pen.penMask & PEN_MASK_PRESSURE) {
                contact.pressure = int(std::min<UINT32>(pen.pressure, 1024));
            }
        }
    }
    if (!known && api.getPointerInfo && api.getPointerInfo(contact.id, &info)) {
        known = true;
    }
    if (known) {
        contact.at = {info.ptPixelLocation.x, info.ptPixelLocation.y};
        contact.cancelled = contact.cancelled || (info.pointerFlags & POINTER_FLAG_CANCELED) != 0;
        read.timeMs = info.dwTime;
        read.device = info.sourceDevice;
    }
    if (read.timeMs == 0) {
        read.timeMs = GetTickCount();
    }
    return read;
}

INT_PTR OnPointer(HWND overlay, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT32 id = GET_POINTERID_WPARAM(wParam);
    bool tracked = gApp.contacts.Tracks(id);
    if (gApp.pointerPassedOn && gApp.passedOnPointer == id && !tracked) {
        return 0;
    }
    gApp.pointerPath = true;
    PointerRead read;
    if (message == WM_POINTERCAPTURECHANGED) {
        read.contact.id = id;
        read.contact.cancelled = true;
        read.timeMs = GetTickCount();
    } else {
        read = ReadPointer(wParam, lParam);
    }
    Contact& contact = read.contact;
    contact.up = message == WM_POINTERUP || (tracked && !read.inContact);
    bool lands = !tracked && !contact.up && !contact.cancelled && read.inContact;
    if (!tracked && !lands) {
        // Hovering, or a pointer that landed elsewhere: nothing to draw, and
        // nothing for the platform to make mouse input of.
        PresentWhenInputTaken(overlay, false);
        return Handled(overlay);
    }
    if (lands && gApp.contacts.Down() == 0) {
        // Shapes keep their keys and one pointer: the mouse's way.
        if (contact.kind != PointerKind::Mouse && ShapeKeysHeld()) {
            gApp.pointerPassedOn = true;
            gApp.passedOnPointer = id;
            return 0;
        }
        gApp.pointerPassedOn = false;
        gApp.palmThreshold = PalmThresholdPixels(read.device);
    }
    RunFrame(overlay, read.timeMs, {contact});
    return Handled(overlay);
}

}  // namespace

void TakePointerInput(HWND overlay) {
    gApp.pointerApi = ResolvePointerApi();
    const PointerApi& api = gApp.pointerApi;
    // Where pointer messages come, WM_TOUCH would only take touches from
    // them; SM_MAXIMUMTOUCHES may read 0 where touch works, so it is not
    // asked.
    gApp.touchPath = false;
    gApp.pointerPath = api.getPointerInfo != nullptr;
    if (!gApp.pointerPath && api.registerTouchWindow && api.getTouchInputInfo &&
        api.closeTouchInputHandle) {
        gApp.touchPath = api.registerTouchWindow(overlay, 0) != FALSE;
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
    DWORD timeMs = 0;
    bool lands = false;
    std::vector<Contact> frame;
    bool made = RunGuarded([&] {
        for (UINT i = 0; i < count; ++i) {
            const TOUCHINPUT& input = inputs[i];
            if (input.dwFlags & TOUCHEVENTF_PEN) {
                continue;
            }
            Contact contact;
            contact.id = input.dwID;
            contact.at = {TOUCH_COORD_TO_PIXEL(input.x), TOUCH_COORD_TO_PIXEL(input.y)};
            if (input.dwMask & TOUCHINPUTMASKF_CONTACTAREA) {
                contact.size = ContactSize{TOUCH_COORD_TO_PIXEL(int(input.cxContact)),
                                           TOUCH_COORD_TO_PIXEL(int(input.cyContact))};
            }
            contact.up = (input.dwFlags & TOUCHEVENTF_UP) != 0;
            lands = lands || (!contact.up && !gApp.contacts.Tracks(contact.id));
            timeMs = input.dwTime ? input.dwTime : timeMs;
            frame.push_back(contact);
        }
    });
    if (!made || frame.empty()) {
        return Handled(overlay);
    }
    if (lands && gApp.contacts.Down() == 0) {
        gApp.palmThreshold = PalmThresholdPixels(nullptr);
    }
    RunFrame(overlay, timeMs ? timeMs : GetTickCount(), frame);
    return Handled(overlay);
}

bool IsPromotedFromDrawnContact() {
    auto extra = static_cast<ULONG_PTR>(GetMessageExtraInfo());
    if ((extra & kPromotedMask) != kPromotedSignature) {
        return false;
    }
    if (gApp.pointerPath && !gApp.pointerPassedOn) {
        return true;
    }
    return gApp.touchPath && (extra & kPromotedFromTouch) != 0;
}
