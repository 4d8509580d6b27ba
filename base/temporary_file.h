// A new file that is written and then moved into place: it goes with its
// owner unless kept, so a write that fails part-way leaves nothing behind.
#pragma once

#include <windows.h>

#include <string>

class TemporaryFile {
public:
    // A new empty file of a name of its own in `folder`; Made() tells
    // whether the folder took it.
    explicit TemporaryFile(const std::wstring& folder) {
        wchar_t path[MAX_PATH] = {};
        if (GetTempFileNameW(folder.c_str(), L"zt", 0, path)) {
            path_ = path;
        }
    }
    ~TemporaryFile() {
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Made() const { return !path_.empty(); }
    const wchar_t* Path() const { return path_.c_str(); }
    // It was moved into place: it is no longer this one's to delete.
    void Kept() { path_.clear(); }

private:
    std::wstring path_;
};
