#include "tests/win32/clipboard_holder.h"

#include <cstdio>

int HoldClipboard(DWORD ms, const char* eventName) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
    if (!window || !held || !OpenClipboard(window)) {
        return 1;
    }
    SetEvent(held);
    Sleep(ms);
    CloseClipboard();
    CloseHandle(held);
    DestroyWindow(window);
    return 0;
}

ClipboardHolder::ClipboardHolder(DWORD ms) {
    char eventName[64];
    std::snprintf(eventName, sizeof eventName, "ZintoraClipboardHeld%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, eventName);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char commandLine[2 * MAX_PATH];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s %lu %s", self, kHoldClipboardSwitch,
                  static_cast<unsigned long>(ms), eventName);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (held && CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process_)) {
        HANDLE either[] = {held, process_.hProcess};
        holding_ = WaitForMultipleObjects(2, either, FALSE, 20000) == WAIT_OBJECT_0;
    }
    if (held) {
        CloseHandle(held);
    }
}

ClipboardHolder::~ClipboardHolder() {
    if (process_.hProcess) {
        WaitForSingleObject(process_.hProcess, 20000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}
