#include "capture/naming.h"

#include <cstdio>
#include <limits>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// printf's rendering of a number, whose characters are all ASCII.
void AppendFormatted(std::u16string& out, const char* format, int value) {
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, format, value);
    out.append(digits, digits + length);
}

}  // namespace

int32_t LeadingNumber(std::u16string_view name) {
    size_t i = 0;
    while (i < name.size() && IsBlank(name[i])) {
        ++i;
    }
    bool negative = false;
    if (i < name.size() && (name[i] == u'+' || name[i] == u'-')) {
        negative = name[i] == u'-';
        ++i;
    }
    // Unsigned arithmetic wraps by definition; signed overflow would not.
    uint32_t value = 0;
    for (; i < name.size() && IsDigit(name[i]); ++i) {
        value = value * 10u + static_cast<uint32_t>(name[i] - u'0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> NextCaptureNumber(const std::vector<FolderEntry>& entries) {
    int32_t highest = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.isDirectory || (!entry.name.empty() && entry.name[0] == u'.')) {
            continue;
        }
        int32_t number = LeadingNumber(entry.name);
        if (number > highest) {
            highest = number;
        }
    }
    if (highest == std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return highest + 1;
}

std::u16string CaptureFileName(int32_t number, const CaptureTime& time) {
    std::u16string name;
    AppendFormatted(name, "%d", number);
    name += u"、";
    AppendFormatted(name, "%02d", time.month);
    name += u"月";
    AppendFormatted(name, "%02d", time.day);
    name += u"日";
    AppendFormatted(name, "%02d", time.hour);
    name += u"时";
    AppendFormatted(name, "%02d", time.minute);
    name += u"分.jpg";
    return name;
}

std::optional<std::u16string> CapturePath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(u"\\").append(name);
    if (path.size() + 1 > kMaxPathChars) {
        return std::nullopt;
    }
    return path;
}

std::u16string CaptureSearchPattern(std::u16string_view folder) {
    return std::u16string(folder) + u"\\*.*";
}
