// When the laser pen's ink shows and how strongly. Every laser stroke of a
// sentence shares one timer: the ink stays while any of them is drawn and
// for the hold after the last one ends, then all of it fades out together.
#pragma once

#include <cstdint>
#include <vector>

// The hold when `laser=` says nothing readable, and its bounds.
constexpr int kDefaultLaserHoldMs = 2000;
constexpr int kShortestLaserHoldMs = 500;
constexpr int kLongestLaserHoldMs = 10000;
// The fade after the hold, and the time between two of its steps: short
// enough that a timer rounded up to the platform's tick (15.6 ms, so 31 ms)
// or late under load still gives ten steps in the fade.
constexpr int kLaserFadeMs = 400;
constexpr int kLaserFadeStepMs = 20;

struct LaserLook {
    // 255 while held, falling through the fade, 0 once it has gone.
    uint8_t alpha = 0;
    // How long until the look changes by itself; -1 when it will not (a
    // stroke is open, or the ink has gone).
    int wakeInMs = -1;
};

// Times are a millisecond clock that may wrap, as GetTickCount's does.
class LaserFade {
public:
    explicit LaserFade(int holdMs = kDefaultLaserHoldMs) : holdMs_(holdMs) {}

    // A stroke of the given id opens; opening one already open changes
    // nothing. The ink shows at full strength again, fading or not.
    void StrokeBegins(uint32_t id, uint32_t nowMs);
    // The stroke ends; an id that is not open changes nothing.
    void StrokeEnds(uint32_t id, uint32_t nowMs);
    LaserLook At(uint32_t nowMs) const;
    // Nothing is shown and nothing is open.
    bool Gone(uint32_t nowMs) const { return At(nowMs).alpha == 0 && open_.empty(); }
    void Reset();

private:
    int holdMs_;
    std::vector<uint32_t> open_;
    bool shown_ = false;
    uint32_t lastEndMs_ = 0;
};
