// A folder of captures for the tests that write them, under the temporary
// folder.
#pragma once

#include <windows.h>

#include <string>

inline std::string TempFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Calls `each` with the name of every capture in the folder.
template <typename Each>
void ForEachCapture(const std::string& folder, Each each) {
    WIN32_FIND_DATAA found;
    HANDLE listing = FindFirstFileA((folder + "\\*.jpg").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        each(found.cFileName);
    } while (FindNextFileA(listing, &found));
    FindClose(listing);
}

inline int CapturesIn(const std::string& folder) {
    int n = 0;
    ForEachCapture(folder, [&](const char*) { ++n; });
    return n;
}

inline void DeleteCapturesIn(const std::string& folder) {
    ForEachCapture(folder, [&](const char* name) { DeleteFileA((folder + "\\" + name).c_str()); });
}
