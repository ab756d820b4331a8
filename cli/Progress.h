// The one progress line of a long command on a terminal: entries done of
// the total, bytes, rate and time left, rewritten in place a few times a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Progress {
public:
    // Shows nothing unless enabled (standard error is a terminal, no -q).
    // label, where given, says which stage of a command the line is of.
    Progress(bool enabled, int64_t totalEntries, int64_t totalBytes, std::string label = "");
    ~Progress();

    void Update(int64_t entriesDone, int64_t bytesDone);
    // Takes the line away, before a message or the summary.
    void Clear();
    double Seconds() const;

private:
    bool enabled_;
    int64_t totalEntries_;
    int64_t totalBytes_;
    std::string label_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point shown_;
    size_t width_ = 0;
};
