// Timing helpers for the benchmark: repeat steps and report their medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// Times several steps in turn, round after round, so that a change in the
// machine's load weighs on all of them alike; each step's median counts.
class Rounds {
public:
    // prepare, if given, runs before each timing of the step and is not timed.
    void Add(const std::function<void()>& step, const std::function<void()>& prepare = nullptr) {
        steps_.push_back({step, prepare, {}});
    }
    void Run(int rounds) {
        for (int r = 0; r < rounds; ++r)
            for (Step& s : steps_) {
                if (s.prepare) s.prepare();
                const auto start = std::chrono::steady_clock::now();
                s.run();
                s.times.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
            }
    }
    // Median of a step's times, in the order the steps were added, from 0.
    double Median(size_t step) {
        std::vector<double>& t = steps_[step].times;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }

private:
    struct Step {
        std::function<void()> run, prepare;
        std::vector<double> times;
    };
    std::vector<Step> steps_;
};

inline double MedianSeconds(int runs, const std::function<void()>& step) {
    Rounds rounds;
    rounds.Add(step);
    rounds.Run(runs);
    return rounds.Median(0);
}

inline void PrintFigure(const char* what, double seconds, const char* extra = "") {
    std::printf("%-52s %10.3f ms %s\n", what, seconds * 1000.0, extra);
    std::fflush(stdout);
}
