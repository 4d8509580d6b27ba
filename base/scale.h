// Lengths in pixels at the reference 96 dots per inch, and what they come
// to on a screen of another DPI.
#pragma once

constexpr int kReferenceDpi = 96;

// A length laid out at one DPI, at another: px * toDpi / fromDpi to the
// nearest pixel, halves away from zero, as MulDiv rounds.
constexpr int Rescaled(int px, int toDpi, int fromDpi) {
    if (fromDpi <= 0) {
        return px;
    }
    long long product = static_cast<long long>(px) * toDpi;
    long long half = fromDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / fromDpi
                                         : -((-product + half) / fromDpi));
}

// px * dpi / 96, rounded as above; exactly px at 96 DPI.
constexpr int Scaled(int px, int dpi) {
    return Rescaled(px, dpi, kReferenceDpi);
}
