// What the naming and path-safety rules make of an entry's name for a folder,
// before the folder itself is looked at: the target, the plain name an
// inflated entry gets, and whether extract writes it at all. extract decides
// by it what to write; pack finds by it the file extract wrote.
#pragma once

#include <optional>
#include <string>

#include "cli/OutputFolder.h"
#include "extract/EntryNaming.h"

enum class TargetVerdict {
    Writable,
    Unsafe,   // it would lead outside the folder, or name a device or a stream
    TooLong,  // its path would be longer than Windows allows
    Refused,  // a part of its path holds a character Windows refuses in names
};

struct TargetPlan {
    RelativeTarget target;
    std::string path;  // the target's path below the folder
    // The name less ".gz" that an inflated entry gets; none when the entry is
    // not inflated, or no name would be left.
    std::optional<std::string> plain;
    TargetVerdict verdict = TargetVerdict::Writable;
};

TargetPlan PlanTarget(const std::string& entryName, const NamingOptions& naming,
                      const OutputFolder& folder);

// Why an entry is not written, in the report's words ("its name would ...").
std::string NotWrittenReason(TargetVerdict verdict);
