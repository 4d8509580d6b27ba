// Which desktop pages each program's window beneath the ink keeps, so a
// second presentation does not show the first one's ink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A top-level window as the platform names it, with its process: a handle
// that comes back on another process's window names another window.
struct WindowKey {
    uint64_t handle = 0;
    uint32_t process = 0;

    constexpr bool operator==(const WindowKey&) const = default;
};

// Hands each window its own set of desktop pages, by number: sets are
// numbered from 0 in the order they were first wanted, and the owner of the
// pages keeps that many. No program beneath (handle 0, the bare desktop) is
// a window like any other. A window that closes takes its set with it: no
// window is handed that set again, not even a new one with the same handle,
// yet its number stays taken and its pages stay where they are kept, until
// the program ends.
class WindowPageSets {
public:
    // The set of `window`: its own, or a new one for a window not met
    // before, or met before under a handle another window has now.
    size_t SetOf(const WindowKey& window);

    // The window with this handle closed.
    void Closed(uint64_t handle);

    // Closes every window whose handle `alive(handle)` denies, such as those
    // the platform no longer knows.
    template <typename Alive>
    void CloseGone(Alive alive) {
        for (std::optional<WindowKey>& owner : owners_) {
            if (owner && owner->handle != 0 && !alive(owner->handle)) {
                owner.reset();
            }
        }
    }

    // How many sets were handed out, closed windows' included.
    size_t Count() const { return owners_.size(); }

    // The window that set `set` belongs to; none once it closed.
    std::optional<WindowKey> OwnerOf(size_t set) const;

private:
    // By set number.
    std::vector<std::optional<WindowKey>> owners_;
};
