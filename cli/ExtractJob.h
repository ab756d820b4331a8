// One entry on its way to a file: what the run decided for it in archive
// order, its stored bytes, and what writing it came to. The run's thread
// fills the first part; a worker (EntryWriter) the rest; the run reports it
// in archive order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/EntryContent.h"
#include "archive/IndexWalk.h"
#include "cli/OutputFolder.h"
#include "extract/EntryNaming.h"

// What the naming rules make of one entry that is to be written.
struct EntryPlan {
    RelativeTarget target;
    // Inflated where the entry goes to its plain name.
    ContentPlan content;
    // The name less ".gz" that an inflated entry gets; none when the entry is
    // not inflated, or no name would be left.
    std::optional<std::string> plain;
    // The keys (hashed) of the files the job may write or remove (its
    // target, its plain name), and of the folders its path passes through
    // that its own decision did not make: worked out once, as the run and
    // the absorbing of finished jobs both need them.
    std::vector<size_t> keys, looseFolders;
    // Where the target and the plain name lead, located by the run's thread.
    OutputFolder::Spot spot, plainSpot;
};

// What came of one entry, as the report tells it.
struct EntryResult {
    enum class Kind {
        Untouched,  // not reached: the run ended before it
        Written,
        Skipped,  // a file of its name is there and --overwrite is off
        Failed,   // reported; a file may still have been written (kept compressed)
        EndsRun,  // an output could not be written: the run ends here
    };
    Kind kind = Kind::Untouched;
    std::string message;         // for Failed and EndsRun
    bool wrote = false;          // a file was written
    std::string written;         // its path as it stands on disk, for -v
    int64_t bytes = 0;           // bytes written
    bool wrotePlain = false;     // the file went to the plain name, not the target
    bool removedTarget = false;  // a file at the target went (a ".gz" an earlier run left)

    static EntryResult Of(Kind kind, std::string message = {}) {
        EntryResult r;
        r.kind = kind;
        r.message = std::move(message);
        return r;
    }
    // EndsRun: what could not be done and the system's reason for it (less
    // the full stop Windows ends its sentences with).
    static EntryResult EndingRun(const std::string& what, std::string reason) {
        if (!reason.empty() && reason.back() == '.') reason.pop_back();
        return Of(Kind::EndsRun, what + ": " + reason + "; the run ends here");
    }
};

struct ExtractJob {
    size_t order = 0;  // the entry's place among the chosen ones
    const IndexEntry* entry = nullptr;
    EntryPlan plan;
    // The content's stored bytes where it travels whole; else the worker reads them.
    SharedStored stored;
    EntryResult result;

    // The stored bytes it holds while under way (let go once written).
    size_t HeldBytes() const {
        return plan.content.HeldWhole() ? static_cast<size_t>(plan.content.range.Length()) : 0;
    }
};
