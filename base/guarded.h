// Steps of a window procedure that allocate. Memory running out throws
// std::bad_alloc there, and the program's unwinding cannot cross the
// system's frames between a window procedure and the message loop: an
// exception that tried would end the program, and the user's drawing
// with it.
#pragma once

#include <exception>

// Runs the step; an exception ends it where it stands, the caller's
// `onFailure` runs, and the exception goes no further. True when the step
// ran to its end.
template <typename Step, typename OnFailure>
bool RunGuarded(Step&& step, OnFailure&& onFailure) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        onFailure();
        return false;
    }
}

template <typename Step>
bool RunGuarded(Step&& step) noexcept {
    return RunGuarded(step, [] {});
}
