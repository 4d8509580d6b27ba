#include <gtest/gtest.h>

#include "overlay/program_beneath_rule.h"

namespace {

constexpr ScreenBox kPrimary = {0, 0, 1920, 1080};

// A shown, enabled window of another program, taking input.
constexpr BeneathCandidate Program(ScreenBox box) {
    return {box, false, true, true, false, false, false};
}

TEST(ProgramBeneathInk, TakesOnlyAWindowWithSomeOfItselfOnThePrimary) {
    struct Case {
        const char* what;
        ScreenBox box;
        bool taken;
    } cases[] = {
        {"on the primary", {100, 100, 900, 700}, true},
        {"covering the primary", {0, 0, 1920, 1080}, true},
        {"on the second screen, at the right", {1920, 0, 3200, 1024}, false},
        {"on a screen at the left", {-1280, 0, 0, 1024}, false},
        {"on a screen above", {0, -1024, 1280, 0}, false},
        {"across both screens", {1800, 100, 2400, 600}, true},
        {"one pixel onto the primary from the left", {-1280, 0, 1, 1024}, true},
        {"below the primary, on a taller second screen", {1920, 1080, 2500, 1200}, false},
        {"empty, on the primary", {0, 0, 0, 0}, false},
        {"no width, on the primary", {500, 100, 500, 700}, false},
        {"no height, on the primary", {100, 500, 900, 500}, false},
        {"turned inside out, on the primary", {900, 700, 100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsProgramBeneathInk(Program(c.box), kPrimary), c.taken);
    }
}

TEST(ProgramBeneathInk, LeavesOutWindowsThatCannotTakeTheKeysThoughOnThePrimary) {
    struct Case {
        const char* what;
        bool BeneathCandidate::*flag;
        bool set;
    } cases[] = {
        {"ours", &BeneathCandidate::ours, true},
        {"hidden", &BeneathCandidate::visible, false},
        {"disabled", &BeneathCandidate::enabled, false},
        {"minimised", &BeneathCandidate::minimised, true},
        {"cloaked", &BeneathCandidate::cloaked, true},
        {"a tool window or one that takes no input", &BeneathCandidate::asksNoInput, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeneathCandidate candidate = Program({100, 100, 900, 700});
        candidate.*c.flag = c.set;
        EXPECT_FALSE(IsProgramBeneathInk(candidate, kPrimary));
    }
}

}  // namespace
