#include "base/folder_browser.h"

#include <shlobj.h>

namespace {

// The item list the browser hands back, freed with the shell's allocator.
class ItemList {
public:
    explicit ItemList(LPITEMIDLIST items) : items_(items) {}
    ~ItemList() { CoTaskMemFree(items_); }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    LPITEMIDLIST get() const { return items_; }

private:
    LPITEMIDLIST items_;
};

}  // namespace

std::optional<std::wstring> BrowseForFolder(HWND owner, const wchar_t* title) {
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse = {};
    browse.hwndOwner = owner;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    ItemList chosen(SHBrowseForFolderW(&browse));
    if (!chosen.get()) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(chosen.get(), path)) {
        return std::nullopt;
    }
    return std::wstring(path);
}
