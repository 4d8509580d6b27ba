// From process start to the overlay shown, for the program, its replay
// (startup_steps.exe) and its two floors (startup_floor.exe: the fill
// floor, and with "design" the design floor), started in turn; then where
// the time goes, step by step: the replay beside the design floor, each
// marking its steps (bench/startup_marks.h).
//   startup_bench Zintora.exe startup_floor.exe startup_steps.exe [runs]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/startup_marks.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindOverlay(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    if (pid == search->pid && IsWindowVisible(window) && (exStyle & WS_EX_LAYERED)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the command, waits for its visible layered window and ends it again;
// returns the milliseconds from the start to that window, or -1.
double TimeToOverlay(const std::string& command) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = command;
    double start = NowMs();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    Search search = {process.dwProcessId, nullptr};
    while (!search.found && NowMs() - start < 60000) {
        EnumWindows(FindOverlay, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            Sleep(1);
        }
    }
    double elapsed = search.found ? NowMs() - start : -1;
    // The program's own exit waits for its toolbar to be withdrawn, which
    // is not what is measured here.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

// Runs a command that marks its steps into `file` and ends by itself;
// gives each step's time since the one marked before it, by name, or
// nothing when it did not end.
std::map<std::string, double> StepTimes(const std::string& command, const std::string& file) {
    DeleteFileA(file.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    char start[32];
    std::snprintf(start, sizeof start, "%.3f", NowMs());
    std::string line = command + " --marks \"" + file + "\" " + start;
    std::map<std::string, double> steps;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return steps;
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 0);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FILE* marks = std::fopen(file.c_str(), "r");
    if (!marks) {
        return steps;
    }
    char step[32];
    double at = 0;
    double before = 0;
    while (std::fscanf(marks, "%31s %lf", step, &at) == 2) {
        steps[step] = at - before;
        before = at;
    }
    steps["total"] = before;
    std::fclose(marks);
    return steps;
}

// A step's median, or a dash for a step that start has not.
std::string Cell(double ms) {
    char text[32] = "-";
    if (ms >= 0) {
        std::snprintf(text, sizeof text, "%.2f", ms);
    }
    return text;
}

std::string Quoted(const char* exe) {
    return std::string("\"") + exe + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: startup_bench Zintora.exe startup_floor.exe startup_steps.exe "
                     "[runs]\n");
        return 2;
    }
    int runs = argc > 4 ? std::atoi(argv[4]) : 10;
    // The program, its replay, the design floor and the fill floor.
    const std::string starts[] = {Quoted(argv[1]), Quoted(argv[3]), Quoted(argv[2]) + " design",
                                  Quoted(argv[2])};
    constexpr int kStarts = 4;
    // The first start of each in a fresh prefix fills Wine's caches; that
    // is not the start-up a user sees every day.
    for (const std::string& command : starts) {
        if (TimeToOverlay(command) < 0) {
            std::fprintf(stderr, "no overlay from %s\n", command.c_str());
            return 1;
        }
    }
    // All in turn, the first of each round moving along one place.
    std::vector<double> times[kStarts];
    for (int i = 0; i < runs; ++i) {
        for (int turn = 0; turn < kStarts; ++turn) {
            int which = (i + turn) % kStarts;
            double elapsed = TimeToOverlay(starts[which]);
            if (elapsed < 0) {
                std::fprintf(stderr, "no overlay from %s\n", starts[which].c_str());
                return 1;
            }
            times[which].push_back(elapsed);
        }
    }
    PrintFigure("start-up/design", times[0], times[2]);
    PrintFigure("replay/program", times[1], times[0]);
    PrintFigure("design/fill", times[2], times[3]);
    PrintFigure("start-up/fill", times[0], times[3]);

    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string file = std::string(folder) + "zintora-startup-marks.txt";
    std::map<std::string, std::vector<double>> replay;
    std::map<std::string, std::vector<double>> design;
    for (int i = 0; i < runs; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool replayNow = (turn == 0) == (i % 2 == 0);
            auto steps = StepTimes(replayNow ? starts[1] : starts[2], file);
            if (steps.empty()) {
                std::fprintf(stderr, "no marks from %s\n", replayNow ? argv[3] : argv[2]);
                return 1;
            }
            for (const auto& [step, ms] : steps) {
                (replayNow ? replay : design)[step].push_back(ms);
            }
        }
    }
    DeleteFileA(file.c_str());
    std::printf("%-16s %4dx%-4d  step medians (ms), program replayed / design floor, %d of each\n",
                "start-up steps", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                runs);
    auto median = [](std::map<std::string, std::vector<double>>& by, const std::string& step) {
        auto found = by.find(step);
        return found == by.end() ? -1.0 : Quantile(found->second, 0.5);
    };
    for (const char* step : kStartupSteps) {
        double ours = median(replay, step);
        double floor = median(design, step);
        std::printf("  %-10s %9s  %9s\n", step, Cell(ours).c_str(), Cell(floor).c_str());
    }
    PrintFigure("replay/design", replay["total"], design["total"]);
    return 0;
}
