// LeadingNumber against a reference that reads the same text in 64 bits
// and folds it to 32 afterwards. The input's bytes are UTF-16 code units,
// low byte first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "capture/naming.h"

namespace {

int32_t Reference(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + uint64_t(text[i] - '0')) & 0xFFFFFFFFu;
    }
    uint32_t folded = negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
    return static_cast<int32_t>(folded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    if (LeadingNumber(text) != Reference(text)) {
        std::abort();
    }
    return 0;
}
