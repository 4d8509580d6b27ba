// Timing and summary figures shared by the benchmark programs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * double(now.QuadPart) / double(frequency.QuadPart);
}

// The value below which the given fraction of the samples lie.
inline double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    size_t index =
        std::min(samples.size() - 1, size_t(fraction * double(samples.size() - 1) + 0.5));
    return samples[index];
}

// Input at a person's pace: a 125 Hz mouse reports every 8 ms at the most,
// and keys repeat some 30 times a second at the fastest setting. Timed back
// to back instead, the first call into the server after a present waits
// there while Wine and the X server finish that present, and the program,
// which asks the server before it draws, would pay for the floor's.
constexpr DWORD kPointerGapMs = 8;
constexpr DWORD kKeyGapMs = 33;

inline void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

// Runs every step once a round, the first of each round moving along one
// place, so that none always follows another; each step gives its own time,
// which goes to its own row of `times`. A `settle`, untimed, goes before
// every step.
inline void TimeInRotation(int rounds, const std::vector<std::function<double()>>& steps,
                           std::vector<std::vector<double>>& times,
                           const std::function<void()>& settle = nullptr) {
    times.resize(steps.size());
    for (int i = 0; i < rounds; ++i) {
        for (size_t turn = 0; turn < steps.size(); ++turn) {
            size_t which = (size_t(i) + turn) % steps.size();
            if (settle) {
                settle();
            }
            times[which].push_back(steps[which]());
        }
        PumpMessages();
    }
}

// Times the program's run and the floor's in turn, swapping which goes first
// every round, each after the `settle` if one is given.
template <typename Program, typename Floor>
void TimeInTurn(int rounds, Program program, Floor floor, std::vector<double>& programTimes,
                std::vector<double>& floorTimes, const std::function<void()>& settle = nullptr) {
    auto timed = [](auto action) {
        return [action] {
            double start = NowMs();
            action();
            return NowMs() - start;
        };
    };
    std::vector<std::vector<double>> times;
    TimeInRotation(rounds, {timed(program), timed(floor)}, times, settle);
    programTimes.insert(programTimes.end(), times[0].begin(), times[0].end());
    floorTimes.insert(floorTimes.end(), times[1].begin(), times[1].end());
}

// One line per figure: the program's median beside its floor's and the
// ratio of the two, then the median of the ratios of each round's pair,
// which the load of the machine moves less since the two runs of a round
// are close in time; the minimum and the 95th percentile of each show how
// much that load spread the runs.
inline void PrintFigure(const char* figure, const std::vector<double>& program,
                        const std::vector<double>& floor) {
    std::vector<double> paired;
    for (size_t i = 0; i < program.size() && i < floor.size(); ++i) {
        paired.push_back(program[i] / floor[i]);
    }
    double programMedian = Quantile(program, 0.5);
    double floorMedian = Quantile(floor, 0.5);
    std::printf(
        "%-20s %4dx%-4d  program %9.2f ms  floor %9.2f ms  ratio %.3f  paired %.3f  "
        "(min %.2f / %.2f, p95 %.2f / %.2f ms, runs %u)\n",
        figure, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), programMedian,
        floorMedian, programMedian / floorMedian, Quantile(paired, 0.5), Quantile(program, 0.0),
        Quantile(floor, 0.0), Quantile(program, 0.95), Quantile(floor, 0.95),
        unsigned(program.size()));
    std::fflush(stdout);
}
