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
};

// What the contacts draw with, already scaled for the screen's DPI.
struct ContactTool {
    StrokePen pen = {};
    // The current tool is the eraser: every contact erases.
    bool eraser = false;
    int eraserTip = kEraserTipWidth;
    // A touch whose longer side reaches this many pixels is a palm; 0 for
    // none.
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
    // `contact` lifted after drawing or erasing: a stroke to count.
    Release,
    // The last contact lifted: the step ends.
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
    size_t Down() const { return tracked_.size(); }

    // Forgets every contact without an event, as when the overlay lost them
    // all at once and the step was ended elsewhere.
    void Reset();

private:
    enum class Role : uint8_t { Ink, Eraser, Palm, Silent };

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

    std::vector<Tracked> tracked_;
    std::vector<LiftedPalm> lifted_;
};
