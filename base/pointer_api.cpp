#include "base/pointer_api.h"

namespace {

template <typename Function>
void Look(HMODULE user32, const char* name, Function& function) {
    FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

PointerApi ResolvePointerApi() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    PointerApi api = {};
    Look(user32, "GetPointerType", api.getPointerType);
    Look(user32, "GetPointerInfo", api.getPointerInfo);
    Look(user32, "GetPointerTouchInfo", api.getPointerTouchInfo);
    Look(user32, "GetPointerPenInfo", api.getPointerPenInfo);
    Look(user32, "GetPointerDeviceRects", api.getPointerDeviceRects);
    Look(user32, "RegisterTouchWindow", api.registerTouchWindow);
    Look(user32, "GetTouchInputInfo", api.getTouchInputInfo);
    Look(user32, "CloseTouchInputHandle", api.closeTouchInputHandle);
    Look(user32, "GetPointerInfoHistory", api.getPointerInfoHistory);
    Look(user32, "GetPointerTouchInfoHistory", api.getPointerTouchInfoHistory);
    Look(user32, "GetPointerPenInfoHistory", api.getPointerPenInfoHistory);
    Look(user32, "GetUnpredictedMessagePos", api.getUnpredictedMessagePos);
    Look(user32, "PeekMessageW", api.peekMessage);
    return api;
}
