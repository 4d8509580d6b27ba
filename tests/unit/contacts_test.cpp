#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/contacts.h"

// Found by the comparisons of vectors, which look beside the type.
bool operator==(const InkEvent& a, const InkEvent& b) {
    return a.kind == b.kind && a.contact == b.contact && a.from.x == b.from.x &&
           a.from.y == b.from.y && a.to.x == b.to.x && a.to.y == b.to.y &&
           a.pen.argb == b.pen.argb && a.pen.width == b.pen.width;
}

namespace {

constexpr uint32_t kInk = 0xFF102030;
constexpr int kWidth = 6;
constexpr int kTip = 32;
constexpr int kPalm = 90;

const ContactTool kPenTool = {{kInk, kWidth}, false, kTip, kPalm};

Contact Finger(uint32_t id, int x, int y) {
    Contact contact;
    contact.id = id;
    contact.at = {x, y};
    return contact;
}

Contact Sized(Contact contact, int width, int height) {
    contact.size = ContactSize{width, height};
    return contact;
}

Contact Up(Contact contact) {
    contact.up = true;
    return contact;
}

Contact Cancelled(Contact contact) {
    contact.cancelled = true;
    return contact;
}

Contact LandsAgain(Contact contact) {
    contact.lands = true;
    return contact;
}

Contact Palm(Contact contact) {
    contact.palm = true;
    return contact;
}

Contact Pen(uint32_t id, int x, int y, std::optional<int> pressure = std::nullopt) {
    Contact contact = Finger(id, x, y);
    contact.kind = PointerKind::Pen;
    contact.pressure = pressure;
    return contact;
}

struct Frame {
    uint32_t timeMs;
    std::vector<Contact> contacts;
    // A command ends the step before the frame comes.
    bool endStepFirst = false;
};

InkEvent Open() {
    return {InkEventKind::OpenStep};
}
InkEvent Close() {
    return {InkEventKind::CloseStep};
}
InkEvent Segment(uint32_t id, CanvasPoint from, CanvasPoint to, int width = kWidth) {
    return {InkEventKind::Segment, id, from, to, {kInk, width}};
}
InkEvent Erase(uint32_t id, CanvasPoint from, CanvasPoint to, int disc) {
    return {InkEventKind::Erase, id, from, to, {0, disc}};
}
InkEvent TakeBack(uint32_t id) {
    return {InkEventKind::TakeBack, id};
}
InkEvent Release(uint32_t id) {
    return {InkEventKind::Release, id};
}

struct Case {
    const char* name;
    ContactTool tool;
    std::vector<Frame> frames;
    std::vector<InkEvent> expected;
};

std::string Describe(const std::vector<InkEvent>& events) {
    const char* kinds[] = {"open", "segment", "erase", "take back", "release", "close"};
    std::string text;
    for (const InkEvent& e : events) {
        text += std::string(kinds[int(e.kind)]) + " #" + std::to_string(e.contact) + " (" +
                std::to_string(e.from.x) + "," + std::to_string(e.from.y) + ")->(" +
                std::to_string(e.to.x) + "," + std::to_string(e.to.y) + ") w" +
                std::to_string(e.pen.width) + "\n";
    }
    return text;
}

const Case kCases[] = {
    {"two writers at once are one step, closed when the last lifts",
     kPenTool,
     {{0, {Finger(1, 10, 10)}},
      {5, {Finger(2, 100, 10)}},
      {10, {Finger(1, 20, 10)}},
      {12, {Finger(2, 100, 30)}},
      {15, {Up(Finger(1, 25, 10))}},
      {20, {Finger(2, 100, 40)}},
      {25, {Up(Finger(2, 100, 40))}}},
     {Open(), Segment(1, {10, 10}, {20, 10}), Segment(2, {100, 10}, {100, 30}),
      Segment(1, {20, 10}, {25, 10}), Release(1), Segment(2, {100, 30}, {100, 40}), Release(2),
      Close()}},
    {"contacts apart in time are steps apart; a press alone draws nothing",
     kPenTool,
     {{0, {Finger(1, 10, 10)}},
      {5, {Up(Finger(1, 10, 10))}},
      {9, {Finger(1, 50, 50)}},
      {12, {Finger(1, 60, 50)}},
      {15, {Up(Finger(1, 60, 50))}}},
     {Open(), Release(1), Close(), Open(), Segment(1, {50, 50}, {60, 50}), Release(1), Close()}},
    {"both contacts of one frame land in one step",
     kPenTool,
     {{0, {Finger(1, 0, 0), Finger(2, 9, 9)}}, {1, {Up(Finger(1, 0, 0)), Up(Finger(2, 9, 9))}}},
     {Open(), Release(1), Release(2), Close()}},
    {"a finger that grows into a palm takes back its ink and erases from there",
     kPenTool,
     {{0, {Sized(Finger(1, 10, 10), 8, 8)}},
      {5, {Sized(Finger(1, 30, 10), 8, 8)}},
      {10, {Sized(Finger(1, 40, 10), 120, 40)}},
      {15, {Sized(Finger(1, 60, 10), 20, 20)}},
      {20, {Up(Sized(Finger(1, 60, 10), 20, 20))}}},
     {Open(), Segment(1, {10, 10}, {30, 10}), TakeBack(1), Erase(1, {30, 10}, {40, 10}, 120),
      Erase(1, {40, 10}, {60, 10}, 120), Release(1), Close()}},
    {"a palm from its landing rubs out a disc no smaller than the tip",
     {{kInk, kWidth}, false, kTip, 20},
     {{0, {Sized(Finger(1, 10, 10), 25, 10)}},
      {5, {Sized(Finger(1, 20, 10), 25, 10)}},
      {10, {Up(Sized(Finger(1, 20, 10), 25, 10))}}},
     {Open(), Erase(1, {10, 10}, {10, 10}, kTip), Erase(1, {10, 10}, {20, 10}, kTip), Release(1),
      Close()}},
    {"no palm without a size, nor with the threshold off",
     {{kInk, kWidth}, false, kTip, 0},
     {{0, {Sized(Finger(1, 10, 10), 500, 500), Finger(2, 50, 50)}},
      {5, {Sized(Finger(1, 20, 10), 500, 500), Finger(2, 60, 50)}}},
     {Open(), Segment(1, {10, 10}, {20, 10}), Segment(2, {50, 50}, {60, 50})}},
    {"a device without sizes gets no palm",
     kPenTool,
     {{0, {Finger(1, 10, 10)}}, {5, {Finger(1, 20, 10)}}},
     {Open(), Segment(1, {10, 10}, {20, 10})}},
    {"the fingers of a lifting hand draw nothing; others draw",
     kPenTool,
     {{0, {Sized(Finger(1, 100, 100), 100, 100)}},
      {100, {Up(Sized(Finger(1, 100, 100), 100, 100))}},
      // Near the palm and soon after: silent for its whole life.
      {200, {Finger(2, 150, 120)}},
      {210, {Finger(2, 160, 120)}},
      {220, {Up(Finger(2, 160, 120))}},
      // Soon after, but far from the palm.
      {230, {Finger(3, 400, 400)}},
      {240, {Up(Finger(3, 410, 400))}},
      // Near, but too late.
      {251, {Finger(4, 110, 100)}},
      {260, {Up(Finger(4, 120, 100))}}},
     {Open(), Erase(1, {100, 100}, {100, 100}, 100), Release(1), Close(), Open(), Close(), Open(),
      Segment(3, {400, 400}, {410, 400}), Release(3), Close(), Open(),
      Segment(4, {110, 100}, {120, 100}), Release(4), Close()}},
    {"a cancelled contact takes back its own ink only",
     kPenTool,
     {{0, {Finger(1, 10, 10), Finger(2, 50, 50)}},
      {5, {Finger(1, 20, 10), Finger(2, 60, 50)}},
      {10, {Cancelled(Finger(1, 20, 10))}},
      {15, {Up(Finger(2, 70, 50))}}},
     {Open(), Segment(1, {10, 10}, {20, 10}), Segment(2, {50, 50}, {60, 50}), TakeBack(1),
      Segment(2, {60, 50}, {70, 50}), Release(2), Close()}},
    {"a lift or a cancel never seen landing does nothing",
     kPenTool,
     {{0, {Up(Finger(7, 1, 1)), Cancelled(Finger(8, 2, 2))}}},
     {}},
    {"the pen's eraser end and its eraser button erase with the tip; the pen draws",
     kPenTool,
     {{0,
       {[] {
            Contact c = Pen(1, 10, 10);
            c.penInverted = true;
            return c;
        }(),
        [] {
            Contact c = Pen(2, 50, 10);
            c.penEraser = true;
            return c;
        }(),
        Pen(3, 90, 10)}},
      {5, {Pen(1, 10, 20), Pen(2, 50, 20), Pen(3, 90, 20)}}},
     {Open(), Erase(1, {10, 10}, {10, 10}, kTip), Erase(2, {50, 10}, {50, 10}, kTip),
      Erase(1, {10, 10}, {10, 20}, kTip), Erase(2, {50, 10}, {50, 20}, kTip),
      Segment(3, {90, 10}, {90, 20})}},
    {"with the eraser as the tool every contact erases",
     {{kInk, kWidth}, true, kTip, kPalm},
     {{0, {Finger(1, 10, 10)}}, {5, {Finger(1, 30, 10)}}},
     {Open(), Erase(1, {10, 10}, {10, 10}, kTip), Erase(1, {10, 10}, {30, 10}, kTip)}},
    {"pressure sets each segment's width; no move, no segment",
     kPenTool,
     {{0, {Pen(1, 0, 0, 512)}},
      {5, {Pen(1, 10, 0, 0)}},
      {6, {Pen(1, 10, 0, 1024)}},
      {10, {Pen(1, 20, 0, 1024)}}},
     {Open(), Segment(1, {0, 0}, {10, 0}, 3), Segment(1, {10, 0}, {20, 0}, 9)}},
    {"a command ends the step: those down draw nothing more, and a landing opens the next",
     kPenTool,
     {{0, {Finger(1, 10, 10), Finger(3, 300, 300)}},
      {5, {Finger(1, 20, 10)}},
      {10, {Finger(1, 30, 10)}, true},
      {15, {Finger(2, 100, 100)}},
      {20, {Finger(1, 40, 10), Finger(2, 110, 100), Finger(3, 310, 300)}},
      // The later finger's step closes as it lifts, the ended ones down.
      {25, {Up(Finger(2, 120, 100))}},
      {27, {Finger(4, 500, 500)}},
      {28, {Up(Finger(4, 510, 500))}},
      {30, {Up(Finger(1, 50, 10)), Cancelled(Finger(3, 320, 300))}}},
     {Open(), Segment(1, {10, 10}, {20, 10}), Release(1), Release(3), Close(), Open(),
      Segment(2, {100, 100}, {110, 100}), Segment(2, {110, 100}, {120, 100}), Release(2), Close(),
      Open(), Segment(4, {500, 500}, {510, 500}), Release(4), Close()}},
    {"a step ended with nothing down, or twice, gives nothing",
     kPenTool,
     {{0, {}, true}, {5, {Finger(1, 10, 10)}}, {10, {}, true}, {15, {}, true}},
     {Open(), Release(1), Close()}},
    {"an id that lands again while followed starts a new stroke where it lands",
     kPenTool,
     {{0, {Finger(1, 10, 10)}},
      {5, {Finger(1, 20, 10)}},
      {10, {LandsAgain(Finger(1, 200, 200))}},
      {15, {Finger(1, 210, 200)}},
      {20, {Up(Finger(1, 210, 200))}}},
     {Open(), Segment(1, {10, 10}, {20, 10}), Release(1), Segment(1, {200, 200}, {210, 200}),
      Release(1), Close()}},
    {"a palm the platform names rubs out its area, or the palm's size where it tells none",
     kPenTool,
     {{0, {Palm(Finger(1, 10, 10)), Palm(Sized(Finger(2, 200, 10), 40, 30))}},
      {5, {Palm(Finger(1, 20, 10)), Palm(Sized(Finger(2, 210, 10), 40, 30))}}},
     {Open(), Erase(1, {10, 10}, {10, 10}, kPalm), Erase(2, {200, 10}, {200, 10}, 40),
      Erase(1, {10, 10}, {20, 10}, kPalm), Erase(2, {200, 10}, {210, 10}, 40)}},
    {"with palms turned off the platform's palm draws",
     {{kInk, kWidth}, false, kTip, 0},
     {{0, {Palm(Finger(1, 10, 10))}}, {5, {Palm(Finger(1, 20, 10))}}},
     {Open(), Segment(1, {10, 10}, {20, 10})}},
    {"coalesced points of one contact in one frame draw in their order",
     kPenTool,
     {{0, {Pen(1, 0, 0)}}, {8, {Pen(1, 10, 0, 0), Pen(1, 20, 5, 512), Up(Pen(1, 30, 15, 1024))}}},
     {Open(), Segment(1, {0, 0}, {10, 0}, 3), Segment(1, {10, 0}, {20, 5}, 6),
      Segment(1, {20, 5}, {30, 15}, 9), Release(1), Close()}},
};

class ContactTrackerTest : public testing::TestWithParam<Case> {};

TEST_P(ContactTrackerTest, GivesTheEventsOfEachFrameInOrder) {
    const Case& c = GetParam();
    ContactTracker tracker;
    std::vector<InkEvent> events;
    for (const Frame& frame : c.frames) {
        if (frame.endStepFirst) {
            for (const InkEvent& event : tracker.EndStep()) {
                events.push_back(event);
            }
        }
        for (const InkEvent& event : tracker.Frame(frame.timeMs, frame.contacts, c.tool)) {
            events.push_back(event);
        }
    }
    EXPECT_EQ(events, c.expected) << "got\n"
                                  << Describe(events) << "wanted\n"
                                  << Describe(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ContactTrackerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p && name.size() < 40; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

TEST(PressureWidth, IsHalfToOneAndAHalfOfThePenAndAtLeastAPixel) {
    struct Row {
        int width;
        std::optional<int> pressure;
        int expected;
    } rows[] = {
        {10, std::nullopt, 10},
        {10, 0, 5},
        {10, 512, 10},
        {10, 1024, 15},
        {10, 4000, 15},
        {10, -5, 5},
        {1, 0, 1},
        {1, std::nullopt, 1},
        {2, 0, 1},
        {15, 300, 12},
        {48, 1024, 72},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PressureWidth(row.width, row.pressure), row.expected)
            << row.width << " at " << row.pressure.value_or(-1);
    }
}

}  // namespace
