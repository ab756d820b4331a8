// What an extraction into an empty folder makes of the entries, decided in
// archive order without writing anything: which entries get a file, and
// which file. It follows the decisions extract takes (ExtractCommand.cpp) on
// a folder that holds only what the run itself wrote, with --overwrite off:
// the folders an entry's target passes through are made first; an entry is
// skipped when the existence rule finds a file of an earlier entry; it is not
// written where its folders are missing or a file stands in for one, or its
// name is a folder's. pack finds the file extract wrote for each entry by it;
// the pack fuzz target holds it to what extract does.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/OutputFolder.h"
#include "cli/TargetPlan.h"

class ExtractionModel {
public:
    explicit ExtractionModel(const OutputFolder& folder) : folder_(folder) {}

    enum class Placed {
        Written,     // its file is at the path given
        Skipped,     // an earlier entry's file has its name (the existence rule)
        NotCreated,  // a folder of its path is missing or is a file, or the name a folder's
    };

    // The folders of a writable target are made, and the existence rule
    // asked. Written: the caller then places the file where it goes (Place).
    Placed Begin(const RelativeTarget& target);
    // The file of the target begun last goes to path (its plain name, or the
    // target's own where the content is kept as stored).
    Placed Place(const std::string& path);

    // Whether the path's key is a file the model holds.
    bool HoldsFile(const std::string& path) const;

private:
    // The keys of the folders a path passes through, outermost first;
    // worked out once for each folder path (entries share a few).
    const std::vector<std::string>& FolderKeys(const std::string& path);

    const OutputFolder& folder_;
    std::unordered_map<std::string, std::vector<std::string>> folderKeys_;
    std::unordered_set<std::string> files_, folders_;  // by path key
};
