// What the page number and a refused page say on the screen.
#pragma once

#include <cstddef>

#include "drawing/pages.h"

// A short line of UTF-16 text, ended by a zero.
struct PageText {
    char16_t text[16] = {};
};

// "2 / 5": the page shown, counted from 1, and how many there are.
constexpr PageText PageNumberText(size_t shownIndex, size_t count) {
    PageText out;
    size_t n = 0;
    auto put = [&](size_t value) {
        char16_t digits[20] = {};
        size_t d = 0;
        do {
            digits[d++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value > 0 && d < 20);
        while (d > 0 && n + 1 < sizeof out.text / sizeof out.text[0]) {
            out.text[n++] = digits[--d];
        }
    };
    put(shownIndex + 1);
    for (char16_t c : u" / ") {
        if (c && n + 1 < sizeof out.text / sizeof out.text[0]) {
            out.text[n++] = c;
        }
    }
    put(count);
    return out;
}

// Why a new page was refused; null for a turn that was no refusal.
constexpr const char16_t* PageRefusalText(PageTurn turn) {
    switch (turn) {
        case PageTurn::TooMany:
            return u"无法新建页：页数已达上限 999 页，现有各页不变。";
        case PageTurn::OverBudget:
            return u"无法新建页：各页已占满为页面留出的内存，现有各页不变。";
        case PageTurn::OutOfMemory:
            return u"无法新建页：内存不足，现有各页不变。";
        case PageTurn::Turned:
        case PageTurn::Added:
        case PageTurn::AtFirst:
        case PageTurn::AtLast:
            break;
    }
    return nullptr;
}
