// A folder's names as the naming rules read them: the rules speak char16_t,
// the platform wchar_t, and both are UTF-16 here.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "capture/naming.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring ToPlatform(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string FromPlatform(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

// Every entry of the folder; none where it cannot be listed.
std::vector<FolderEntry> ListFolder(const std::u16string& folder);
