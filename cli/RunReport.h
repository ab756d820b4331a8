// What a run over entries reports on standard error: each entry that failed
// and each selector that matched no entry, with the progress line taken away
// first, and at the end the exit code they and the index's state give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/IndexWalk.h"
#include "cli/Progress.h"

class RunReport {
public:
    explicit RunReport(Progress& progress) : progress_(progress) {}

    // "<entry name>: <why>", counted as a failed entry.
    void Fail(const IndexEntry& entry, const std::string& why);
    // The same for a name shown as it is, one that names no entry.
    void Fail(const std::string& shownName, const std::string& why);
    int32_t Failed() const { return failed_; }
    // The selectors that matched no entry (EntryFilter::Unmatched), one line each.
    void Unmatched(const std::vector<std::string>& messages);

    // The pending files an ended run left in a folder, removed: a line of
    // its own, no failure.
    void LeftoversRemoved(const std::string& shownFolder, int count);

    // A damaged index (reported apart) outweighs failed entries.
    int ExitCode(bool damagedIndex) const;

private:
    Progress& progress_;
    int32_t failed_ = 0;
    bool unmatched_ = false;
};
