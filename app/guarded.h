// Steps of a window procedure that allocate. Memory running out throws
// std::bad_alloc there, and the program's unwinding cannot cross the
// system's frames between a window procedure and the message loop: an
// exception that tried would end the program, and the user's drawing
// with it.
#pragma once

#include <exception>

// Runs the step; an exception ends it where it stands, and goes no
// further. True when the step ran to its end.
template <typename Step>
bool RunGuarded(Step&& step) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
