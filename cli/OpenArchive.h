// The first step of every command: open the archive and walk its index,
// failing the command in plain words when that cannot be done.
#pragma once

#include <memory>
#include <string>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveIndex.h"

struct OpenedArchive {
    std::unique_ptr<ArchiveFile> file;
    ArchiveIndex index;
};

// Raises CommandFailure when the file cannot be read or is no H4R archive.
OpenedArchive OpenArchive(const std::string& path, IndexDetail detail = IndexDetail::Listed);

// Reports a damaged index on standard error; true when there was one.
bool ReportDamage(const std::string& path, const ArchiveIndex& index);
