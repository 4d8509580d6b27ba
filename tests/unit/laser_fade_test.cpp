#include "drawing/laser_fade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Act { Begin, End, Look };

struct Step {
    Act act;
    uint32_t id;  // Begin and End
    uint32_t atMs;
    int alpha;   // Look: what shows then
    int wakeMs;  // Look: when it changes by itself next, -1 never
};

struct FadeCase {
    const char* name;
    int holdMs;
    uint32_t startMs;
    std::vector<Step> steps;
};

constexpr int kHold = 2000;
constexpr uint32_t kWrap = 0xFFFFFF00u;

// A sentence written in pieces fades as one: the hold runs from the end of
// the last stroke, never from the first.
const FadeCase kCases[] = {
    {"NothingDrawnShowsNothing", kHold, 0, {{Act::Look, 0, 500, 0, -1}}},
    {"OneStrokeHoldsThenFades",
     kHold,
     0,
     {{Act::Begin, 1, 0, 0, 0},
      {Act::Look, 0, 800, 255, -1},
      {Act::End, 1, 1000, 0, 0},
      {Act::Look, 0, 1000, 255, 2000},
      {Act::Look, 0, 2999, 255, 1},
      {Act::Look, 0, 3000, 255, 20},
      {Act::Look, 0, 3200, 128, 20},
      {Act::Look, 0, 3390, 7, 10},
      {Act::Look, 0, 3400, 0, -1},
      {Act::Look, 0, 9000, 0, -1}}},
    {"SecondStrokeRestartsTheHoldForBoth",
     kHold,
     0,
     {{Act::Begin, 1, 0, 0, 0},
      {Act::End, 1, 500, 0, 0},
      {Act::Begin, 1, 2000, 0, 0},
      {Act::Look, 0, 2600, 255, -1},
      {Act::End, 1, 3000, 0, 0},
      {Act::Look, 0, 4999, 255, 1},
      {Act::Look, 0, 5400, 0, -1}}},
    {"AStrokeInTheFadeBringsAllBack",
     kHold,
     0,
     {{Act::Begin, 1, 0, 0, 0},
      {Act::End, 1, 100, 0, 0},
      {Act::Look, 0, 2300, 128, 20},
      {Act::Begin, 2, 2300, 0, 0},
      {Act::Look, 0, 2300, 255, -1},
      {Act::End, 2, 2400, 0, 0},
      {Act::Look, 0, 4399, 255, 1}}},
    {"TwoContactsHoldUntilTheLastLifts",
     kHold,
     0,
     {{Act::Begin, 1, 0, 0, 0},
      {Act::Begin, 2, 100, 0, 0},
      {Act::End, 1, 500, 0, 0},
      {Act::Look, 0, 5000, 255, -1},
      {Act::End, 2, 6000, 0, 0},
      {Act::Look, 0, 7999, 255, 1},
      {Act::Look, 0, 8400, 0, -1}}},
    {"AnEndOfNoOpenStrokeChangesNothing",
     kHold,
     0,
     {{Act::Begin, 1, 0, 0, 0}, {Act::End, 7, 100, 0, 0}, {Act::Look, 0, 9000, 255, -1}}},
    {"TheShortestHold",
     500,
     0,
     {{Act::Begin, 1, 0, 0, 0},
      {Act::End, 1, 0, 0, 0},
      {Act::Look, 0, 499, 255, 1},
      {Act::Look, 0, 900, 0, -1}}},
    {"TheClockWraps",
     kHold,
     kWrap,
     {{Act::Begin, 1, kWrap, 0, 0},
      {Act::End, 1, kWrap + 0x80, 0, 0},
      {Act::Look, 0, kWrap + 0x80 + 1000, 255, 1000},
      {Act::Look, 0, kWrap + 0x80 + 2400, 0, -1}}},
};

class LaserFadeTable : public testing::TestWithParam<FadeCase> {};

TEST_P(LaserFadeTable, ShowsWhatTheRuleSays) {
    const FadeCase& c = GetParam();
    LaserFade fade(c.holdMs);
    for (const Step& step : c.steps) {
        switch (step.act) {
            case Act::Begin:
                fade.StrokeBegins(step.id, step.atMs);
                break;
            case Act::End:
                fade.StrokeEnds(step.id, step.atMs);
                break;
            case Act::Look: {
                LaserLook look = fade.At(step.atMs);
                EXPECT_EQ(look.alpha, step.alpha) << "at " << step.atMs;
                EXPECT_EQ(look.wakeInMs, step.wakeMs) << "at " << step.atMs;
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserFadeTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FadeCase>& info) {
                             return info.param.name;
                         });

// A timer that wakes when the look asks, however late by one tick of a
// coarse clock (16 ms), still presents ten steps or more within the fade,
// and the last one leaves nothing.
TEST(LaserFade, TheFadeTakesAtLeastTenStepsWithinItsTime) {
    LaserFade fade(kHold);
    fade.StrokeBegins(1, 0);
    fade.StrokeEnds(1, 0);
    uint32_t now = kHold;
    int steps = 0;
    for (LaserLook look = fade.At(now); look.alpha > 0; look = fade.At(now)) {
        ++steps;
        now += static_cast<uint32_t>(look.wakeInMs) + 8;
    }
    EXPECT_GE(steps, 10);
    EXPECT_LE(now, static_cast<uint32_t>(kHold + kLaserFadeMs + kLaserFadeStepMs + 8));
    EXPECT_TRUE(fade.Gone(now));
}

}  // namespace
