#include "tests/win32/key_holder.h"

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kLongestHoldMs = 60000;

}  // namespace

int HoldKey(UINT modifiers, UINT virtualKey, DWORD ms, const char* eventName) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
    HANDLE letGo = OpenEventA(SYNCHRONIZE, FALSE, (std::string(eventName) + "Go").c_str());
    if (!window || !held || !letGo || !RegisterHotKey(window, 1, modifiers, virtualKey)) {
        return 1;
    }
    SetEvent(held);
    WaitForSingleObject(letGo, ms);
    UnregisterHotKey(window, 1);
    CloseHandle(held);
    CloseHandle(letGo);
    DestroyWindow(window);
    return 0;
}

KeyHolder::KeyHolder(UINT modifiers, UINT virtualKey) {
    char eventName[64];
    std::snprintf(eventName, sizeof eventName, "ZintoraKeyHeld%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, eventName);
    letGo_ = CreateEventA(nullptr, TRUE, FALSE, (std::string(eventName) + "Go").c_str());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char commandLine[2 * MAX_PATH];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s %u %u %lu %s", self, kHoldKeySwitch,
                  modifiers, virtualKey, static_cast<unsigned long>(kLongestHoldMs), eventName);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (held && letGo_ &&
        CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process_)) {
        HANDLE either[] = {held, process_.hProcess};
        holding_ = WaitForMultipleObjects(2, either, FALSE, 20000) == WAIT_OBJECT_0;
    }
    if (held) {
        CloseHandle(held);
    }
}

KeyHolder::~KeyHolder() {
    if (letGo_) {
        SetEvent(letGo_);
    }
    if (process_.hProcess) {
        WaitForSingleObject(process_.hProcess, 20000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    if (letGo_) {
        CloseHandle(letGo_);
    }
}
