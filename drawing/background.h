// What the canvas holds under all ink: the desktop's tint, or a board.
#pragma once

#include <cstdint>

// What shows under the ink: the desktop through the tint, or a board.
enum class BoardView : uint8_t { Desktop, WhiteBoard, BlackBoard };

// Premultiplied pixels in the canvas's byte order (blue, green, red, alpha).
// The start's tint: alpha 3, red. The clear's tint is alpha 1, still above
// zero, so that presses keep reaching the overlay after a clear.
constexpr uint32_t kStartTintPixel = 0x03030000;
constexpr uint32_t kClearedTintPixel = 0x01010000;
constexpr uint32_t kWhiteBoardPixel = 0xFFFFFFFF;
constexpr uint32_t kBlackBoardPixel = 0xFF000000;

// The view and the pixel the eraser brings back in it. The desktop view has
// the start's tint until the first clear, the clear's after one, so the
// view alone does not tell the pixel.
struct Background {
    BoardView view = BoardView::Desktop;
    uint32_t pixel = kStartTintPixel;

    constexpr bool operator==(const Background&) const = default;
};

// The background of `view` with no ink: a board's colour, or on the desktop
// the tint a clear leaves.
constexpr Background BackgroundOf(BoardView view) {
    switch (view) {
        case BoardView::WhiteBoard:
            return {view, kWhiteBoardPixel};
        case BoardView::BlackBoard:
            return {view, kBlackBoardPixel};
        case BoardView::Desktop:
            break;
    }
    return {BoardView::Desktop, kClearedTintPixel};
}

// A board's key pressed in `current`: that board shows, or, when it already
// shows, the desktop comes back.
constexpr BoardView ViewAfterBoardKey(BoardView current, BoardView board) {
    return current == board ? BoardView::Desktop : board;
}
