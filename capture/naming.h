// How captures are numbered and named. Names and paths are UTF-16, as the
// platform's wide file functions take them, so a name comes out the same
// whatever code page the system runs with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FolderEntry {
    std::u16string name;
    bool isDirectory;
};

struct CaptureTime {
    int month;
    int day;
    int hour;
    int minute;
};

// The decimal number a name starts with, read like the C library's atoi:
// blanks, an optional sign, ASCII digits. Overflow wraps at 32 bits.
int32_t LeadingNumber(std::u16string_view name);

// Highest leading number among the folder's files, plus one. Empty when the
// highest is already the largest 32-bit value: there is no next number, and
// wrapping would hand out a negative one.
std::optional<int32_t> NextCaptureNumber(const std::vector<FolderEntry>& entries);

// "12、11月09日21时05分.jpg".
std::u16string CaptureFileName(int32_t number, const CaptureTime& time);

// folder + "\" + name, or empty when the whole path with its terminator
// would not fit the 260 characters the platform's ordinary paths allow.
std::optional<std::u16string> CapturePath(std::u16string_view folder, std::u16string_view name);

// folder + "\*.*", the listing that numbering looks through.
std::u16string CaptureSearchPattern(std::u16string_view folder);

constexpr size_t kMaxPathChars = 260;
