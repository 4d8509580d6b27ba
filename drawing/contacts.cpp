#include "drawing/contacts.h"

#include <algorithm>

namespace {

constexpr int kFullPressure = 1024;

int LongerSide(const ContactSize& size) {
    return std::max(size.width, size.height);
}

// With palms turned off, not even the platform's word makes one.
bool IsPalm(const Contact& contact, const ContactTool& tool) {
    if (contact.kind != PointerKind::Touch || tool.palmThreshold <= 0) {
        return false;
    }
    return contact.palm || (contact.size && LongerSide(*contact.size) >= tool.palmThreshold);
}

// A palm rubs out a disc as large as it lies, or where the platform tells
// no size, as large as a palm is taken to be; never less than the tip.
int PalmDisc(const Contact& contact, const ContactTool& tool) {
    return std::max(contact.size ? LongerSide(*contact.size) : tool.palmThreshold, tool.eraserTip);
}

bool Same(CanvasPoint a, CanvasPoint b) {
    return a.x == b.x && a.y == b.y;
}

int64_t SquaredDistance(CanvasPoint a, CanvasPoint b) {
    int64_t dx = int64_t(a.x) - b.x;
    int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

int PressureWidth(int width, std::optional<int> pressure) {
    if (!pressure) {
        return width;
    }
    int64_t p = std::clamp(*pressure, 0, kFullPressure);
    int64_t scaled = (int64_t(width) * (kFullPressure / 2 + p) + kFullPressure / 2) / kFullPressure;
    return int(std::max<int64_t>(scaled, 1));
}

bool ContactTracker::Tracks(uint32_t id) const {
    return std::any_of(tracked_.begin(), tracked_.end(),
                       [id](const Tracked& t) { return t.id == id; });
}

bool ContactTracker::InStep(uint32_t id) const {
    return std::any_of(tracked_.begin(), tracked_.end(),
                       [id](const Tracked& t) { return t.id == id && t.role != Role::Ended; });
}

bool ContactTracker::AnyInStep() const {
    return std::any_of(tracked_.begin(), tracked_.end(),
                       [](const Tracked& t) { return t.role != Role::Ended; });
}

void ContactTracker::Reset() {
    tracked_.clear();
    stepOpen_ = false;
}

std::vector<InkEvent> ContactTracker::EndStep() {
    std::vector<InkEvent> events;
    for (Tracked& tracked : tracked_) {
        if (tracked.role != Role::Silent && tracked.role != Role::Ended) {
            events.push_back({InkEventKind::Release, tracked.id});
        }
        tracked.role = Role::Ended;
    }
    if (stepOpen_) {
        events.push_back({InkEventKind::CloseStep});
        stepOpen_ = false;
    }
    return events;
}

void ContactTracker::Lift(uint32_t timeMs, const Tracked& tracked, std::vector<InkEvent>& events) {
    if (tracked.role == Role::Palm) {
        lifted_.push_back({tracked.last, tracked.disc, timeMs});
    }
    if (tracked.role != Role::Silent && tracked.role != Role::Ended) {
        events.push_back({InkEventKind::Release, tracked.id});
    }
}

bool ContactTracker::FromLiftingHand(uint32_t timeMs, CanvasPoint at) const {
    return std::any_of(lifted_.begin(), lifted_.end(), [&](const LiftedPalm& palm) {
        return timeMs - palm.timeMs <= kLiftingHandMs &&
               SquaredDistance(at, palm.at) <= int64_t(palm.reach) * palm.reach;
    });
}

// A press draws nothing, as the mouse's does; an eraser or a palm rubs out
// its disc at once, as the eraser's press does.
void ContactTracker::Land(uint32_t timeMs, const Contact& contact, const ContactTool& tool,
                          std::vector<InkEvent>& events) {
    Tracked tracked = {contact.id, contact.at, Role::Ink, tool.eraserTip};
    bool penEraser = contact.kind == PointerKind::Pen && (contact.penInverted || contact.penEraser);
    if (IsPalm(contact, tool)) {
        tracked.role = Role::Palm;
        tracked.disc = PalmDisc(contact, tool);
    } else if (contact.kind == PointerKind::Touch && FromLiftingHand(timeMs, contact.at)) {
        tracked.role = Role::Silent;
    } else if (tool.eraser || penEraser) {
        tracked.role = Role::Eraser;
    }
    if (tracked.role == Role::Palm || tracked.role == Role::Eraser) {
        events.push_back(
            {InkEventKind::Erase, contact.id, contact.at, contact.at, {0, tracked.disc}});
    }
    tracked_.push_back(tracked);
}

void ContactTracker::Move(Tracked& tracked, const Contact& contact, const ContactTool& tool,
                          std::vector<InkEvent>& events) {
    bool promoted = tracked.role != Role::Palm && IsPalm(contact, tool);
    if (promoted) {
        if (tracked.role != Role::Silent) {
            events.push_back({InkEventKind::TakeBack, contact.id});
        }
        tracked.role = Role::Palm;
    }
    if (tracked.role == Role::Palm) {
        tracked.disc = std::max(tracked.disc, PalmDisc(contact, tool));
    }
    bool moved = !Same(tracked.last, contact.at);
    switch (tracked.role) {
        case Role::Ink:
            if (moved) {
                events.push_back(
                    {InkEventKind::Segment,
                     contact.id,
                     tracked.last,
                     contact.at,
                     {tool.pen.argb, PressureWidth(tool.pen.width, contact.pressure)}});
            }
            break;
        case Role::Eraser:
        case Role::Palm:
            if (moved || promoted) {
                events.push_back(
                    {InkEventKind::Erase, contact.id, tracked.last, contact.at, {0, tracked.disc}});
            }
            break;
        case Role::Silent:
        case Role::Ended:
            break;
    }
    tracked.last = contact.at;
}

std::vector<InkEvent> ContactTracker::Frame(uint32_t timeMs, const std::vector<Contact>& contacts,
                                            const ContactTool& tool) {
    std::vector<InkEvent> events;
    lifted_.erase(std::remove_if(lifted_.begin(), lifted_.end(),
                                 [timeMs](const LiftedPalm& palm) {
                                     return timeMs - palm.timeMs > kLiftingHandMs;
                                 }),
                  lifted_.end());
    for (const Contact& contact : contacts) {
        auto found = std::find_if(tracked_.begin(), tracked_.end(),
                                  [&](const Tracked& t) { return t.id == contact.id; });
        // An id that lands again lifted unseen where it was last seen: the
        // new stroke draws no line from there.
        if (found != tracked_.end() && contact.lands && !contact.up && !contact.cancelled) {
            Tracked gone = *found;
            tracked_.erase(found);
            Lift(timeMs, gone, events);
            found = tracked_.end();
        }
        if (found == tracked_.end()) {
            // A lift or a cancel of a contact never seen landing has made
            // nothing to take back or count.
            if (contact.up || contact.cancelled) {
                continue;
            }
            if (!stepOpen_) {
                events.push_back({InkEventKind::OpenStep});
                stepOpen_ = true;
            }
            Land(timeMs, contact, tool, events);
            continue;
        }
        if (found->role == Role::Ended) {
            if (contact.up || contact.cancelled) {
                tracked_.erase(found);
            }
            continue;
        }
        if (contact.cancelled) {
            if (found->role != Role::Silent) {
                events.push_back({InkEventKind::TakeBack, contact.id});
            }
            tracked_.erase(found);
            continue;
        }
        Move(*found, contact, tool, events);
        if (!contact.up) {
            continue;
        }
        Tracked gone = *found;
        tracked_.erase(found);
        Lift(timeMs, gone, events);
    }
    if (stepOpen_ && !AnyInStep()) {
        events.push_back({InkEventKind::CloseStep});
        stepOpen_ = false;
    }
    return events;
}
