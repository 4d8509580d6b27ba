#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/window_pages.h"

namespace {

// One thing that happens to the windows beneath, and the set the window
// beneath is then given (none for a close).
struct Step {
    enum Kind { Beneath, Closes, Sweep } kind;
    WindowKey window;
    std::optional<size_t> set;
};

constexpr WindowKey kShowA = {0x10010, 400};
constexpr WindowKey kShowB = {0x20020, 400};
constexpr WindowKey kEditor = {0x30030, 512};
constexpr WindowKey kDesktop = {0, 0};
// kShowA's handle on a window of another process after kShowA closed.
constexpr WindowKey kReused = {0x10010, 777};
// kShowA's handle on a new window of the same program.
constexpr WindowKey kShowAAgain = {0x10010, 400};

TEST(WindowPageSets, EachWindowKeepsItsOwnPagesAndAClosedOnesAreNeverHandedOn) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t count;
    };
    const Case cases[] = {
        {"one window keeps one set", {{Step::Beneath, kShowA, 0}, {Step::Beneath, kShowA, 0}}, 1},
        {"two shows each their own, and back",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1}},
         2},
        {"the bare desktop is a window of its own",
         {{Step::Beneath, kDesktop, 0}, {Step::Beneath, kShowA, 1}, {Step::Beneath, kDesktop, 0}},
         2},
        {"a closed window's set goes to no one, its number stays taken",
         {{Step::Beneath, kShowA, 0},
          {Step::Beneath, kShowB, 1},
          {Step::Closes, kShowA, std::nullopt},
          {Step::Beneath, kShowAAgain, 2},
          {Step::Beneath, kShowB, 1}},
         3},
        {"a handle used again by another process is another window",
         {{Step::Beneath, kShowA, 0}, {Step::Beneath, kReused, 1}, {Step::Beneath, kShowA, 2}},
         3},
        {"a sweep closes the windows gone and keeps the desktop",
         {{Step::Beneath, kDesktop, 0},
          {Step::Beneath, kShowA, 1},
          {Step::Beneath, kEditor, 2},
          {Step::Sweep, kEditor, std::nullopt},
          {Step::Beneath, kEditor, 2},
          {Step::Beneath, kDesktop, 0},
          {Step::Beneath, kShowA, 3}},
         4},
        {"closing a window never seen changes nothing",
         {{Step::Beneath, kShowA, 0},
          {Step::Closes, kShowB, std::nullopt},
          {Step::Beneath, kShowA, 0}},
         1},
    };
    for (const Case& c : cases) {
        WindowPageSets sets;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.kind) {
                case Step::Beneath:
                    EXPECT_EQ(sets.SetOf(step.window), step.set) << c.name << ", step " << i;
                    break;
                case Step::Closes:
                    sets.Closed(step.window.handle);
                    break;
                case Step::Sweep:
                    // Only `step.window` is still there.
                    sets.CloseGone([&](uint64_t handle) { return handle == step.window.handle; });
                    break;
            }
        }
        EXPECT_EQ(sets.Count(), c.count) << c.name;
    }
}

TEST(WindowPageSets, TellsTheOwnerOfEachSet) {
    WindowPageSets sets;
    EXPECT_EQ(sets.OwnerOf(0), std::nullopt);
    sets.SetOf(kShowA);
    sets.SetOf(kShowB);
    EXPECT_EQ(sets.OwnerOf(0), kShowA);
    EXPECT_EQ(sets.OwnerOf(1), kShowB);
    sets.Closed(kShowA.handle);
    EXPECT_EQ(sets.OwnerOf(0), std::nullopt);
    EXPECT_EQ(sets.OwnerOf(1), kShowB);
    EXPECT_EQ(sets.OwnerOf(2), std::nullopt);
}

}  // namespace
