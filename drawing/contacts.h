// The rules of several contacts at once: which fingers and pens draw, which
// erase, which are palms, and where one step of the history begins and
// ends. Contacts come in frames as the platform reports them; what they do
// to the canvas goes out as events, in the order they must be carried out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/dirty_rect.h"
#include "drawing/tools.h"

enum class PointerKind : uint8_t { Touch, Pen, Mouse };

// A contact's area on the screen, in pixels.
struct ContactSize {
    int width;
    int height;
};

// One contact as a frame reports it: where it is now, and what the device
// says of it. A device that tells no size or no pressure leaves them out.
struct Contact {
    uint32_t id = 0;
    CanvasPoint at = {};
    PointerKind kind = PointerKind::Touch;
    std::optional<ContactSize> size;
    // The pen is turned round, or its eraser button is held.
    bool penInverted = false;
    bool penEraser = false;
    // 0 to 1024.
    std::optional<int> pressure;
    // The platform took the contact away: what it made is to be taken back.
    bool cancelled = false;
    // The contact lifted at `at`.
    bool up = false;
    // The platform says the contact lands now: a contact followed under the
    // same id ended unseen, and this one is a new stroke.
    bool lands = false;
    // The platform itself says the contact is a palm, whatever its size.
    bool palm = false;
};

// What the contacts draw with, already scaled for the screen's DPI.
struct ContactTool {
    StrokePen pen = {};
    // The current tool is the eraser: every contact erases.
    bool eraser = false;
    int eraserTip = kEraserTipWidth;
    // A touch whose longer side reaches this many pixels is a palm, and a
    // palm the platform names without a size rubs out a disc this wide; 0
    // for no palms at all.
    int palmThreshold = 0;
};

enum class InkEventKind : uint8_t {
    // The first contact landed: one step of the history begins.
    OpenStep,
    // A segment from `from` to `to` with `pen`.
    Segment,
    // The eraser's path from `from` to `to`, `pen.width` pixels across
    // (one point: a disc).
    Erase,
    // Everything `contact` made in this step is to be taken back.
    TakeBack,
    // `contact` lifted, or its step was ended, after drawing or erasing: a
    // stroke to count.
    Release,
    // The last contact of the step lifted, or the step was ended: it ends.
    CloseStep,
};

struct InkEvent {
    InkEventKind kind;
    uint32_t contact = 0;
    CanvasPoint from = {};
    CanvasPoint to = {};
    StrokePen pen = {};
};

// The width of a segment drawn at `pressure` (0 to 1024) with a pen of
// `width`: half of it at no pressure, half as much again at full, never
// below a pixel. Without pressure, the pen's width exactly.
int PressureWidth(int width, std::optional<int> pressure);

class ContactTracker {
public:
    // A touch that lands this soon after a palm lifted, near where it lay,
    // is a finger of the lifting hand.
    static constexpr uint32_t kLiftingHandMs = 150;

    // The events of one frame at `timeMs` (a millisecond clock that may wrap).
    std::vector<InkEvent> Frame(uint32_t timeMs, const std::vector<Contact>& contacts,
                                const ContactTool& tool);

    // Whether the contact is down and followed.
    bool Tracks(uint32_t id) const;
    // Whether the contact is down and still draws, erases or is silenced
    // within the open step: its next frame may change the canvas.
    bool InStep(uint32_t id) const;
    bool StepOpen() const { return stepOpen_; }

    // Ends the open step where it stands, as a command does before it
    // changes the canvas or the tool: every contact down draws nothing more
    // until it lifts, and one landing after starts a new step. The events
    // count the strokes so ended and close the step.
    std::vector<InkEvent> EndStep();

    // Forgets every contact without an event, as when the overlay lost them
    // all at once and the step was ended elsewhere.
    void Reset();

private:
    // Ended: down still, but its step was ended under it.
    enum class Role : uint8_t { Ink, Eraser, Palm, Silent, Ended };

    struct Tracked {
        uint32_t id;
        CanvasPoint last;
        Role role;
        int disc;
    };

    struct LiftedPalm {
        CanvasPoint at;
        int reach;
        uint32_t timeMs;
    };

    void Land(uint32_t timeMs, const Contact& contact, const ContactTool& tool,
              std::vector<InkEvent>& events);
    void Move(Tracked& tracked, const Contact& contact, const ContactTool& tool,
              std::vector<InkEvent>& events);
    bool FromLiftingHand(uint32_t timeMs, CanvasPoint at) const;
    void Lift(uint32_t timeMs, const Tracked& tracked, std::vector<InkEvent>& events);
    bool AnyInStep() const;

    std::vector<Tracked> tracked_;
    std::vector<LiftedPalm> lifted_;
    bool stepOpen_ = false;
};
