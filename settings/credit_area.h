// The client-area pixels of the settings dialog that act as the link to
// the maker's page: the credit picture's own rectangle, grown a little to
// the right, above and below, by margins that follow the DPI.
#pragma once

#include "base/scale.h"

// Right and bottom edges are exclusive.
struct ClientRect {
    int left;
    int top;
    int right;
    int bottom;
};

constexpr int kCreditMarginRight = 4;
constexpr int kCreditMarginAboveBelow = 2;

constexpr ClientRect CreditArea(const ClientRect& picture, int dpi) {
    return {picture.left, picture.top - Scaled(kCreditMarginAboveBelow, dpi),
            picture.right + Scaled(kCreditMarginRight, dpi),
            picture.bottom + Scaled(kCreditMarginAboveBelow, dpi)};
}

constexpr bool InCreditArea(const ClientRect& area, int x, int y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// Placeholder until the project has a public page of its own.
constexpr const char* kMakerPage = "https://zintora.example/";
