// Marks of a start-up's steps, written by the program's replay and by the
// floor when startup_bench asks for them, read back by startup_bench. Only
// platform calls: the floor includes it too.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The steps in the order a start-up takes them; a start that has no such
// step marks none.
constexpr const char* kStartupSteps[] = {
    "entry",    // process created to the entry point: the loader and the DLLs
    "com",      // COM's apartment
    "comctl",   // common controls
    "gdiplus",  // GDI+ started
    "hook",     // the keys' hook
    "window",   // the overlay's window, made layered
    "canvas",   // the canvas made and its backdrop decoded and filled
    "present",  // the first present
    "dialog",   // the captioned dialog (the toolbar) made from its template, placed and shown
    "painted",  // its faces painted: the icons loaded and drawn
    "shown",    // the overlay shown
};

inline double MarkClockMs() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * double(now.QuadPart) / double(frequency.QuadPart);
}

// Given "--marks FILE START" (START the parent's clock in ms just before it
// created this process; the performance counter is the machine's), keeps
// the time since START of each step and writes them to FILE, one
// "step ms" a line. Without them it does nothing.
class StartupMarks {
public:
    StartupMarks(int argc, char** argv) {
        for (int i = 0; i + 2 < argc; ++i) {
            if (std::strcmp(argv[i], "--marks") == 0) {
                path_ = argv[i + 1];
                start_ = std::atof(argv[i + 2]);
            }
        }
    }

    bool Wanted() const { return path_ != nullptr; }

    void Mark(const char* step) {
        if (path_ && count_ < kMaxMarks) {
            marks_[count_++] = {step, MarkClockMs() - start_};
        }
    }

    void Write() const {
        FILE* file = path_ ? std::fopen(path_, "w") : nullptr;
        if (!file) {
            return;
        }
        for (int i = 0; i < count_; ++i) {
            std::fprintf(file, "%s %.3f\n", marks_[i].step, marks_[i].ms);
        }
        std::fclose(file);
    }

private:
    static constexpr int kMaxMarks = 32;
    struct Entry {
        const char* step;
        double ms;
    };
    const char* path_ = nullptr;
    double start_ = 0;
    Entry marks_[kMaxMarks] = {};
    int count_ = 0;
};
