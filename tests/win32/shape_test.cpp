/*
 * Checks that drawn figures stay inside the rectangle the rubber band restores, and that Tab moves
 * focus on some windows but not on the overlay or its toolbar. The fixture gives each test a fresh
 * canvas with its backdrop drawn, plus a way to snapshot the pixels and write them back. That way
 * every figure is drawn over the same backdrop and compared pixel by pixel with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "state/app_state.h"
#include "base/gdi.h"
#include "app/key_filter.h"
#include "overlay/canvas.h"
#include "overlay/paint.h"
#include "drawing/shapes.h"
#include "tests/win32/stand_in_windows.h"
#include "overlay/pens.h"

namespace {

class ShapeTest : public testing::Test {
protected:
    void SetUp() override {
        // The canvas is released in TearDown, so each test starts from a new one.
        canvas_ = CreateCanvas(kWidth, kHeight);
        OwnedGraphics graphics(OpenCanvasGraphics(canvas_));
        DrawBackdrop(canvas_, graphics);
    }
    void TearDown() override { ReleaseCanvas(canvas_); }

    void Restore(const std::vector<uint32_t>& pixels) {
        // GDI may batch drawing, so it is flushed first; otherwise a queued draw could land on the
        // bits after the copy and spoil the restored backdrop.
        GdiFlush();
        std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(canvas_.bits));
    }

    std::vector<uint32_t> Pixels() const {
        const auto* pixels = static_cast<const uint32_t*>(canvas_.bits);
        return {pixels, pixels + kWidth * kHeight};
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 180;
    Canvas canvas_ = {};
};

// The rubber band puts back only the old figure's rectangle: a pixel drawn
// outside it would stay on the screen after the pointer moved on.
TEST_F(ShapeTest, EveryFigureStaysInsideItsRectangle) {
    // The pens mix tools, sizes and a doubled DPI, so the rectangle must account for each way the
    // stroke width is derived.
    const StrokePen pens[] = {
        StrokePenFor(ToolMode::Pen, 0, kReferenceDpi),
        StrokePenFor(ToolMode::Pencil, 7, kReferenceDpi),
        StrokePenFor(ToolMode::Brush, 20, kReferenceDpi),
        StrokePenFor(ToolMode::Brush, 12, 2 * kReferenceDpi),
    };
    // The fixed pairs cover both drag directions, a tiny figure, vertical and horizontal lines,
    // and figures partly off the canvas.
    std::vector<std::array<POINT, 2>> ends = {
        {{{60, 50}, {180, 130}}},  {{{180, 130}, {60, 50}}},   {{{60, 130}, {180, 50}}},
        {{{120, 90}, {123, 92}}},  {{{120, 90}, {120, 150}}},  {{{20, 90}, {220, 90}}},
        {{{-30, -20}, {100, 60}}}, {{{200, 150}, {260, 200}}},
    };
    // Ends before this index are chosen by hand and must change some pixel; random ones after it
    // need not.
    const std::ptrdiff_t kChosen = std::ssize(ends);
    // And many more anywhere, small ones among them, as a drag meets them.
    unsigned seed = 11;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed makes every run draw the same
        // figures. The low 8 bits are dropped, and the result is reduced to 0..range-1.
        seed = seed * 1664525u + 1013904223u;
        return LONG((seed >> 8) % unsigned(range));
    };
    for (int i = 0; i < 60; ++i) {
        POINT from = {next(kWidth), next(kHeight)};
        int reach = i % 2 ? 12 : 120;
        // Each offset lies in -reach..reach. For example, with reach 12, next(25) gives 0..24,
        // minus 12. The end may leave the canvas.
        POINT to = {from.x + next(2 * reach + 1) - reach, from.y + next(2 * reach + 1) - reach};
        // Equal points are skipped because a degenerate figure is checked separately below.
        if (to.x != from.x || to.y != from.y) {
            ends.push_back({{from, to}});
        }
    }
    const ShapeKind kinds[] = {ShapeKind::Line, ShapeKind::Rectangle, ShapeKind::Ellipse,
                               ShapeKind::Arrow};
    const std::vector<uint32_t> backdrop = Pixels();
    for (ShapeKind kind : kinds) {
        for (const StrokePen& pen : pens) {
            for (const auto& end : ends) {
                SCOPED_TRACE(testing::Message() << "shape " << int(kind) << " width " << pen.width
                                                << " from " << end[0].x << "," << end[0].y << " to "
                                                << end[1].x << "," << end[1].y);
                // Restoring before each draw keeps earlier figures from counting as changes.
                Restore(backdrop);
                std::vector<uint32_t> before = Pixels();
                DrawShape(canvas_, kind, end[0], end[1], pen, nullptr);
                std::vector<uint32_t> after = Pixels();
                CanvasRect rect = ShapeDirtyRect(kind, {end[0].x, end[0].y}, {end[1].x, end[1].y},
                                                 pen.width, kWidth, kHeight);
                int changed = 0;
                int outside = 0;
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        if (before[y * kWidth + x] == after[y * kWidth + x]) {
                            continue;
                        }
                        ++changed;
                        // The rectangle is half-open: a pixel at right or bottom counts as
                        // outside.
                        outside +=
                            x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom;
                    }
                }
                // A random figure may lie off the canvas altogether.
                EXPECT_TRUE(changed > 0 || &end - ends.data() >= kChosen);
                EXPECT_EQ(outside, 0) << "of " << changed << " inside " << rect.left << " "
                                      << rect.top << " " << rect.right << " " << rect.bottom;
            }
        }
    }
    // A figure whose two points are one draws nothing.
    Restore(backdrop);
    std::vector<uint32_t> before = Pixels();
    for (ShapeKind kind : kinds) {
        // All four kinds are drawn at one point with the third pen, and the canvas must be
        // unchanged afterwards.
        DrawShape(canvas_, kind, {50, 50}, {50, 50}, pens[2], nullptr);
    }
    EXPECT_EQ(Pixels(), before);
}

// The dialog manager moves the focus on Tab; on the overlay and its toolbar
// Tab chooses the ellipse instead, while the windows below them keep it,
// and so does another window the overlay owns, as the input method's may.
TEST(ShapeKeys, TabMovesNoFocusOnTheOverlayAndItsToolbarOnly) {
    KeyFilter filter;
    StandInWindows windows;
    HWND overlay = windows.overlay;
    HWND toolbar = windows.toolbar;
    HWND settings = windows.settings;
    HWND other = StandInWindows::Dialog(overlay);
    for (HWND dialog : {overlay, toolbar, settings, other}) {
        // Each dialog gets two buttons, so a Tab that moves focus has somewhere to go.
        HWND first = StandInWindows::Control(dialog, "BUTTON", 1);
        HWND second = StandInWindows::Control(dialog, "BUTTON", 2, 60);
        SetActiveWindow(dialog);
        SetFocus(first);
        ASSERT_EQ(GetFocus(), first);
        // The message goes straight to IsDialogMessageA rather than through a queue, which must
        // claim it whether or not focus moves.
        MSG tab = {first, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(dialog, &tab));
        // Only the settings window and the other owned window are expected to let Tab reach the
        // second button.
        bool keepsTab = dialog == settings || dialog == other;
        EXPECT_EQ(GetFocus(), keepsTab ? second : first)
            << (dialog == overlay    ? "overlay"
                : dialog == toolbar  ? "toolbar"
                : dialog == settings ? "settings"
                                     : "another window the overlay owns");
    }
}

}  // namespace
