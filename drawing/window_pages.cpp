#include "drawing/window_pages.h"

size_t WindowPageSets::SetOf(const WindowKey& window) {
    for (size_t set = 0; set < owners_.size(); ++set) {
        if (owners_[set] && owners_[set]->handle == window.handle) {
            if (owners_[set]->process == window.process) {
                return set;
            }
            // The window of that handle closed while we did not look.
            owners_[set].reset();
        }
    }
    owners_.push_back(window);
    return owners_.size() - 1;
}

void WindowPageSets::Closed(uint64_t handle) {
    for (std::optional<WindowKey>& owner : owners_) {
        if (owner && owner->handle == handle) {
            owner.reset();
        }
    }
}

std::optional<WindowKey> WindowPageSets::OwnerOf(size_t set) const {
    return set < owners_.size() ? owners_[set] : std::nullopt;
}
