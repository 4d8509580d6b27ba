#include "overlay/pen_input.h"

#include <tpcshrd.h>

namespace {

// The tablet services read this property of the window under a contact.
constexpr const char* kTabletProperty = "MicrosoftTabletPenServiceProperty";

// No press-and-hold, no tap and barrel feedback, no flicks and none of the
// keys a flick falls back to (Ctrl+Z among them): the set GTK gives its
// windows.
constexpr DWORD kGesturesOff = TABLET_DISABLE_PRESSANDHOLD | TABLET_DISABLE_PENTAPFEEDBACK |
                               TABLET_DISABLE_PENBARRELFEEDBACK | TABLET_DISABLE_FLICKS |
                               TABLET_DISABLE_FLICKFALLBACKKEYS;
static_assert(kGesturesOff == 0x00110019);

// The feedback types from touch contact to press-and-tap; Windows 8 and
// later draw them over the window unless told not to.
constexpr int kFirstFeedbackType = 1;
constexpr int kLastFeedbackType = 11;

using SetWindowFeedbackSettingFn = BOOL(WINAPI*)(HWND, int, DWORD, UINT32, const void*);

// Windows 7 and Wine lack it; the exe keeps starting there.
SetWindowFeedbackSettingFn ResolveSetWindowFeedbackSetting() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    FARPROC set = user32 ? GetProcAddress(user32, "SetWindowFeedbackSetting") : nullptr;
    return reinterpret_cast<SetWindowFeedbackSettingFn>(reinterpret_cast<void*>(set));
}

void TurnOffFeedback(HWND overlay) {
    SetWindowFeedbackSettingFn setFeedback = ResolveSetWindowFeedbackSetting();
    if (!setFeedback) {
        return;
    }
    BOOL enabled = FALSE;
    for (int type = kFirstFeedbackType; type <= kLastFeedbackType; ++type) {
        setFeedback(overlay, type, 0, sizeof(enabled), &enabled);
    }
}

}  // namespace

void TakeTouchAndPenDirectly(HWND overlay) {
    ATOM property = GlobalAddAtomA(kTabletProperty);
    if (property) {
        SetPropA(overlay, MAKEINTATOM(property),
                 reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kGesturesOff)));
    }
    TurnOffFeedback(overlay);
}

void ReleaseTouchAndPenSettings(HWND overlay) {
    ATOM property = GlobalFindAtomA(kTabletProperty);
    if (property) {
        RemovePropA(overlay, MAKEINTATOM(property));
        GlobalDeleteAtom(property);
    }
}

INT_PTR AnswerGestureQuery(HWND overlay) {
    SetWindowLongPtrA(overlay, DWLP_MSGRESULT, static_cast<LONG_PTR>(kGesturesOff));
    return TRUE;
}
