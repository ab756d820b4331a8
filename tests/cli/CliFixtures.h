// Archives and folder listings for the command line's tests: the shared
// archive, gzip and tree helpers, and the files an interrupted write could
// leave behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/TreeReader.h"

namespace cli {

// A process id that names no running process on either system (Linux gives
// at most 2^22; Windows' are far below too): the pending files of an ended run.
constexpr uint64_t kEndedProcess = 2000000000;

inline uint64_t ThisProcess() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<uint64_t>(getpid());
#endif
}

// How many files below root a pending-file name of process gives.
inline int PendingFilesOf(const std::string& root, uint64_t process) {
    const std::string prefix = ".h4rx-" + std::to_string(process) + "-";
    int count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator e(root, error), end; !error && e != end;
         e.increment(error))
        if (e->path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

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
