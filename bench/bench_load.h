// The machine's load while a benchmark ran, printed beside its figures: the
// machine is shared, and the load tells how far to trust them. Under Wine
// the host's root is drive Z:.
#pragma once

#include <cstdio>

inline void PrintLoad(const char* figure) {
    char load[64] = "unknown";
    if (std::FILE* file = std::fopen("Z:\\proc\\loadavg", "r")) {
        if (!std::fgets(load, sizeof load, file)) {
            load[0] = '\0';
        }
        std::fclose(file);
    }
    std::printf("%-16s load average (1, 5, 15 min; runnable/all; last pid) %s", figure, load);
    std::fflush(stdout);
}
