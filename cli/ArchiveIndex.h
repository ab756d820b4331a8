// The whole index of an archive as values: the listed entries in list order
// and what the walk found on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/IndexWalk.h"

struct ArchiveIndex {
    IndexOutcome outcome = IndexOutcome::NotH4R;
    std::vector<IndexEntry> entries;  // the listed ones, in list order
    int32_t entryCount = 0;           // as the header says
    int32_t passedOver = 0;
    int64_t fileSize = 0;
    int64_t damagedAt = -1;     // where the damaged record begins
    int32_t damagedRecord = 0;  // its number in the index, from 1
};

// Walks the index in large sequential reads. Raises IoError when the file
// cannot be read.
ArchiveIndex LoadIndex(ArchiveFile& file);

// "the index is damaged at byte 1,234 (record 17 of 40): ..." for a report.
std::string DamageText(const ArchiveIndex& index);
