// Pixel arithmetic of the canvas, apart from any platform.
#pragma once

#include <cstdint>

// Writes into `to` (toWidth x toHeight, rows top-down and packed) the part
// of `from` (fromWidth x fromHeight, likewise) that both sizes share, each
// pixel at its own place, and `fill` everywhere else.
void CopyOverlapAndFill(const uint32_t* from, int fromWidth, int fromHeight, uint32_t* to,
                        int toWidth, int toHeight, uint32_t fill);
