// Strokes drawn as a hand would draw them, through the overlay's drawing
// and history calls, for the benchmarks that need ink on the canvas.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/app_state.h"
#include "bench/bench_stats.h"
#include "overlay/paint.h"
#include "overlay/actions.h"
#include "overlay/pens.h"

// A hand's stroke: short segments around a circle somewhere on the screen,
// a little more than once round for the smaller ones, so strokes cross
// themselves and each other.
class StrokeMaker {
public:
    StrokeMaker(int width, int height) : width_(width), height_(height) {}

    std::vector<POINT> Next(int segments) {
        double radius = 60 + Random() % 200;
        double centreX = radius + Random() % unsigned(std::max(1.0, width_ - 2 * radius));
        double centreY = radius + Random() % unsigned(std::max(1.0, height_ - 2 * radius));
        double step = 8 / radius;
        double start = (Random() % 628) / 100.0;
        std::vector<POINT> points;
        for (int i = 0; i <= segments; ++i) {
            double angle = start + i * step;
            points.push_back({LONG(centreX + radius * std::cos(angle)),
                              LONG(centreY + radius * std::sin(angle))});
        }
        return points;
    }

private:
    unsigned Random() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    int width_;
    int height_;
    unsigned seed_ = 2026;
};

// Draws a stroke as the overlay's handlers do, without their presents, and
// gives the time of its release.
inline double DrawStroke(const std::vector<POINT>& points, std::vector<double>* segmentTimes) {
    StrokePen pen = StrokePenFor(ToolMode::Brush, 0, kReferenceDpi);
    OpenStrokeAction(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        double start = NowMs();
        DrawStrokeSegment(gApp.canvas, points[i], points[i - 1], pen, nullptr);
        if (segmentTimes) {
            segmentTimes->push_back(NowMs() - start);
        }
        ExtendStrokeAction(points[i], pen);
    }
    double start = NowMs();
    CloseStrokeAction();
    return NowMs() - start;
}
