// Archives and folder listings for the command line's tests: the shared
// archive, gzip and tree helpers, and the files an interrupted write could
// leave behind.
#pragma once

#include <filesystem>
#include <string>

#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/TreeReader.h"

namespace cli {

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The files that an interrupted or failed write could leave under a temporary
// name; also while a run is still writing (a file that goes ends the walk).
inline int TemporaryFiles(const std::string& root) {
    int count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator e(root, error), end; !error && e != end;
         e.increment(error))
        if (e->path().extension() == ".tmp") ++count;
    return count;
}

}  // namespace cli
