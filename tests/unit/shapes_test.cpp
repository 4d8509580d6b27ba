#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/shapes.h"

namespace {

TEST(ShapeForKeys, ModifiersChooseLineRectangleAndArrowAndTabTheEllipse) {
    struct Case {
        bool shift;
        bool ctrl;
        bool tab;
        std::optional<ShapeKind> shape;
    } cases[] = {
        {false, false, false, std::nullopt},
        {true, false, false, ShapeKind::Line},
        {false, true, false, ShapeKind::Rectangle},
        {true, true, false, ShapeKind::Arrow},
        {false, false, true, ShapeKind::Ellipse},
        // Tab wins over the modifiers held with it.
        {true, false, true, ShapeKind::Ellipse},
        {false, true, true, ShapeKind::Ellipse},
        {true, true, true, ShapeKind::Ellipse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeForKeys(c.shift, c.ctrl, c.tab), c.shape)
            << "shift " << c.shift << " ctrl " << c.ctrl << " tab " << c.tab;
    }
}

TEST(ShapeBoxOf, HasBothPointsAsOppositeCornersWhicheverWayTheDragWent) {
    struct Case {
        CanvasPoint from;
        CanvasPoint to;
        ShapeBox box;
    } cases[] = {
        {{100, 50}, {300, 150}, {100, 50, 200, 100}},
        {{300, 150}, {100, 50}, {100, 50, 200, 100}},
        {{300, 50}, {100, 150}, {100, 50, 200, 100}},
        {{100, 150}, {300, 50}, {100, 50, 200, 100}},
        // A flat drag gives a box of no height.
        {{10, 20}, {40, 20}, {10, 20, 30, 0}},
        {{-20, -10}, {5, 5}, {-20, -10, 25, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeBoxOf(c.from, c.to), c.box) << c.from.x << "," << c.from.y;
    }
}

double Angle(CanvasPoint a, CanvasPoint vertex, CanvasPoint b) {
    double ax = a.x - vertex.x, ay = a.y - vertex.y, bx = b.x - vertex.x, by = b.y - vertex.y;
    return std::acos((ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by))) * 180.0 /
           std::numbers::pi;
}

double Length(CanvasPoint a, CanvasPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Which side of the line from `from` to `to` a point lies on.
double Side(CanvasPoint from, CanvasPoint to, CanvasPoint p) {
    return double(to.x - from.x) * (p.y - from.y) - double(to.y - from.y) * (p.x - from.x);
}

TEST(ArrowHeadFor, TwoSidesAt30DegreesEitherSideOfTheShaftAtTheTip) {
    struct Case {
        CanvasPoint from;
        CanvasPoint tip;
        int penWidth;
        double length;
    } cases[] = {
        // The pen and the pencil at 96 DPI: at least 10 px; 4 widths beyond.
        {{100, 100}, {400, 100}, 1, 10},
        {{400, 100}, {100, 100}, 2, 10},
        {{100, 100}, {100, 400}, 5, 20},
        {{100, 400}, {100, 100}, 15, 60},
        {{100, 100}, {400, 300}, 15, 60},
        {{400, 300}, {100, 100}, 30, 120},
        {{0, 0}, {-300, 700}, 5, 20},
        // A shaft shorter than the head keeps the full head.
        {{100, 100}, {103, 104}, 15, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.tip.x << ","
                                        << c.tip.y << " width " << c.penWidth);
        std::optional<ArrowHead> head = ArrowHeadFor(c.from, c.tip, c.penWidth);
        ASSERT_TRUE(head);
        EXPECT_EQ(ArrowHeadLength(c.penWidth), int(c.length));
        // Rounded to whole pixels: within a pixel and a few degrees.
        EXPECT_NEAR(Length(head->left, c.tip), c.length, 1.0);
        EXPECT_NEAR(Length(head->right, c.tip), c.length, 1.0);
        double tolerance = c.length >= 20 ? 2.0 : 5.0;
        EXPECT_NEAR(Angle(head->left, c.tip, c.from), 30.0, tolerance);
        EXPECT_NEAR(Angle(head->right, c.tip, c.from), 30.0, tolerance);
        // One side each way, both behind the tip.
        EXPECT_LT(Side(c.from, c.tip, head->left) * Side(c.from, c.tip, head->right), 0);
    }
    EXPECT_FALSE(ArrowHeadFor({5, 5}, {5, 5}, 1));
}

TEST(ShapeDirtyRect, HoldsTheWholeFigureGrownByThePenAndClipsToTheCanvas) {
    struct Case {
        ShapeKind kind;
        CanvasPoint from;
        CanvasPoint to;
        int width;
        CanvasRect rect;
    } cases[] = {
        // The box of the two points grown by the pen width plus 2.
        {ShapeKind::Line, {100, 100}, {300, 200}, 1, {97, 97, 304, 204}},
        {ShapeKind::Rectangle, {300, 200}, {100, 100}, 5, {93, 93, 308, 208}},
        {ShapeKind::Ellipse, {100, 200}, {300, 100}, 15, {83, 83, 318, 218}},
        // The arrow's head spreads 60 * sin 30 = 30 px beside a level shaft.
        {ShapeKind::Arrow, {100, 100}, {300, 100}, 15, {83, 53, 318, 148}},
        // And reaches back past a shaft shorter than itself.
        {ShapeKind::Arrow, {100, 100}, {102, 100}, 15, {33, 53, 120, 148}},
        // A head whose ends both lie off the canvas still reaches onto it.
        {ShapeKind::Arrow, {1022, 400}, {1020, 400}, 15, {1003, 353, 1024, 448}},
        // Across the canvas's edges it stops there.
        {ShapeKind::Rectangle, {-50, 700}, {100, 800}, 15, {0, 683, 118, 768}},
        // A figure whose two points are one has no pixels.
        {ShapeKind::Line, {50, 50}, {50, 50}, 15, {0, 0, 0, 0}},
        {ShapeKind::Arrow, {50, 50}, {50, 50}, 15, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CanvasRect r = ShapeDirtyRect(c.kind, c.from, c.to, c.width, 1024, 768);
        EXPECT_EQ(r, c.rect) << int(c.kind) << ": " << r.left << " " << r.top << " " << r.right
                             << " " << r.bottom;
    }
}

}  // namespace
