// The shell's folder browser, as the settings dialog and the export of
// pictures both ask for a folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The folder the user chooses, in a browser modal to `owner` that shows
// `title` above its tree; nothing where they cancel, or choose an item with
// no file-system path. Needs COM started on the thread (ComSession).
std::optional<std::wstring> BrowseForFolder(HWND owner, const wchar_t* title);
