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

// The files that an interrupted or failed write could leave under a temporary name.
inline int TemporaryFiles(const std::string& root) {
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".tmp") ++count;
    return count;
}

}  // namespace cli
