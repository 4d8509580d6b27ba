#include "settings/config.h"

#include <windows.h>

#include <algorithm>

#include "settings/config_rules.h"

namespace {

bool IsAnsiLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

}  // namespace

std::optional<std::string> ConfigFilePath() {
    char module[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A full buffer means the name was cut: its folder cannot be trusted.
    if (length == 0 || length >= MAX_PATH) {
        return std::nullopt;
    }
    return ConfigPathFor(std::string(module, length), IsAnsiLeadByte);
}

std::string ReadSetting(const char* section, const char* key) {
    std::optional<std::string> path = ConfigFilePath();
    if (!path) {
        return {};
    }
    char value[256] = {};
    GetPrivateProfileStringA(section, key, nullptr, value, sizeof value, path->c_str());
    return value;
}

std::string ReadWholeSetting(const char* section, const char* key) {
    std::optional<std::string> path = ConfigFilePath();
    if (!path) {
        return {};
    }
    // A value that fills the buffer may have been cut: read it again into
    // a larger one. INI lines of a megabyte are no folder anyone stored.
    constexpr size_t kLargest = 1 << 20;
    std::string value(256, '\0');
    for (;;) {
        DWORD length = GetPrivateProfileStringA(section, key, nullptr, value.data(),
                                                DWORD(value.size()), path->c_str());
        if (size_t(length) + 1 < value.size() || value.size() >= kLargest) {
            value.resize(std::min(size_t(length), value.size()));
            return value;
        }
        value.assign(value.size() * 2, '\0');
    }
}

void WriteSetting(const char* section, const char* key, const char* value) {
    std::optional<std::string> path = ConfigFilePath();
    if (path) {
        WritePrivateProfileStringA(section, key, value, path->c_str());
    }
}

bool SettingIsOn(const char* key) {
    return FlagIsOn(ReadSetting("config", key));
}

std::wstring WidenAnsi(const std::string& text) {
    int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::optional<std::string> PathInAnsiCodePage(const std::wstring& path) {
    // UTF-8 accepts neither the flag nor the report of a default character;
    // it holds every character, and the round trip below still catches a
    // lone surrogate.
    bool utf8 = GetACP() == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultReport = utf8 ? nullptr : &usedDefault;
    int size = static_cast<int>(path.size());
    int length =
        WideCharToMultiByte(CP_ACP, flags, path.data(), size, nullptr, 0, nullptr, defaultReport);
    if (length <= 0 && !path.empty()) {
        return std::nullopt;
    }
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, path.data(), size, ansi.data(), length, nullptr,
                        defaultReport);
    if (usedDefault || WidenAnsi(ansi) != path) {
        return std::nullopt;
    }
    return ansi;
}
