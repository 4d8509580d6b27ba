#include "drawing/laser_fade.h"

#include <algorithm>

void LaserFade::StrokeBegins(uint32_t id, uint32_t nowMs) {
    (void)nowMs;
    shown_ = true;
    if (std::find(open_.begin(), open_.end(), id) == open_.end()) {
        open_.push_back(id);
    }
}

void LaserFade::StrokeEnds(uint32_t id, uint32_t nowMs) {
    auto found = std::find(open_.begin(), open_.end(), id);
    if (found == open_.end()) {
        return;
    }
    open_.erase(found);
    lastEndMs_ = nowMs;
}

LaserLook LaserFade::At(uint32_t nowMs) const {
    if (!shown_) {
        return {};
    }
    if (!open_.empty()) {
        return {255, -1};
    }
    // Unsigned difference: right across the clock's wrap.
    int64_t since = static_cast<int32_t>(nowMs - lastEndMs_);
    if (since < 0) {
        since = 0;
    }
    if (since < holdMs_) {
        return {255, static_cast<int>(holdMs_ - since)};
    }
    int64_t left = int64_t(holdMs_) + kLaserFadeMs - since;
    if (left <= 0) {
        return {};
    }
    auto alpha = static_cast<uint8_t>((255 * left + kLaserFadeMs - 1) / kLaserFadeMs);
    return {alpha, static_cast<int>(std::min<int64_t>(kLaserFadeStepMs, left))};
}

void LaserFade::Reset() {
    open_.clear();
    shown_ = false;
}
