/*
 * Draws one status line on standard error and redraws it in place after a carriage return. Update
 * does its own timing, so it can be called as often as work advances; calls too close together
 * print nothing. width_ holds how much text is on screen, and Clear, which the destructor also
 * runs, blanks that much and returns the cursor to the start.
 */
#include "cli/Progress.h"

#include <cstdio>
#include <utility>

#include "cli/Console.h"

namespace {

constexpr auto kInterval = std::chrono::milliseconds(200);

// Rounds to the nearest second and lets minutes run past 59: 75.6 gives 1:16, and 3725 gives
// 62:05.
std::string Clock(double seconds) {
    const auto s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

Progress::Progress(bool enabled, int64_t totalEntries, int64_t totalBytes, std::string label)
    : enabled_(enabled),
      totalEntries_(totalEntries),
      totalBytes_(totalBytes),
      label_(std::move(label)),
      start_(std::chrono::steady_clock::now()),
      shown_(start_) {}

Progress::~Progress() {
    Clear();
}

double Progress::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Update(int64_t entriesDone, int64_t bytesDone) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // shown_ starts out equal to start_, so nothing is drawn in the first 200 ms.
    if (now - shown_ < kInterval) return;
    shown_ = now;
    const double seconds = Seconds();
    const double rate = seconds > 0 ? static_cast<double>(bytesDone) / seconds : 0;
    std::string line = (label_.empty() ? "" : label_ + ": ") + std::to_string(entriesDone) + "/" +
                       std::to_string(totalEntries_) + " entries, " + HumanSize(bytesDone) + ", " +
                       HumanSize(static_cast<int64_t>(rate)) + "/s";
    // The rate is the average since the start; at zero it cannot be divided by.
    if (rate > 0 && bytesDone < totalBytes_)
        line += ", " + Clock(static_cast<double>(totalBytes_ - bytesDone) / rate) + " left";
    // Blanks over what a longer line before left; no terminal codes, so a
    // Windows console shows it the same.
    const size_t width = line.size();
    if (line.size() < width_) line.append(width_ - line.size(), ' ');
    // The width without padding is enough, since the blanks just written wiped everything beyond
    // it.
    width_ = width;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

void Progress::Clear() {
    if (!enabled_ || width_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(width_, ' ').c_str());
    std::fflush(stderr);
    width_ = 0;
}
