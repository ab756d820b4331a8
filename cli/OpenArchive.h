// The first step of every command: open the archive and walk its index,
// saying in plain words why not when that fails.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveFile.h"
#include "cli/ArchiveIndex.h"

struct OpenedArchive {
    std::unique_ptr<ArchiveFile> file;
    ArchiveIndex index;
};

// Nothing, after a message, when the file cannot be read or is no H4R archive.
std::optional<OpenedArchive> OpenArchive(const std::string& path);

// Reports a damaged index on standard error; true when there was one.
bool ReportDamage(const std::string& path, const ArchiveIndex& index);
