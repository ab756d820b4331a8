// Timing helpers for the benchmark: repeat a step and report the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// prepare, if given, runs before each step and is not timed.
inline double MedianSeconds(int runs, const std::function<void()>& step,
                            const std::function<void()>& prepare = nullptr) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void PrintFigure(const char* what, double seconds, const char* extra = "") {
    std::printf("%-52s %10.3f ms %s\n", what, seconds * 1000.0, extra);
    std::fflush(stdout);
}
