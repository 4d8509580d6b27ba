#include "capture/folder.h"

std::vector<FolderEntry> ListFolder(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(ToPlatform(CaptureSearchPattern(folder)).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        entries.push_back({FromPlatform(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return entries;
}
