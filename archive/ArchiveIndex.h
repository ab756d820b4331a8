// The whole index of an archive as values, as every command reads it: the
// listed entries in list order and what the walk found on the way; on
// request every record with its fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/IndexWalk.h"

// A record, listed or passed over, with the fields the window does not interpret.
struct IndexRecord {
    IndexEntry entry;
    RecordFields fields;
};

struct ArchiveIndex {
    IndexOutcome outcome = IndexOutcome::NotH4R;
    std::vector<IndexEntry> entries;  // the listed ones, in list order
    int32_t entryCount = 0;           // as the header says
    int32_t passedOver = 0;
    int64_t fileSize = 0;
    int64_t damagedAt = -1;     // where the damaged record begins
    int32_t damagedRecord = 0;  // its number in the index, from 1
    std::string headerUnused;   // the header's 5 bytes the format does not use
    // With IndexDetail::EveryField: every record walked, in index order.
    std::vector<IndexRecord> records;
};

// Walks the index in large sequential reads. Raises IoError when the file
// cannot be read.
ArchiveIndex LoadIndex(ArchiveFile& file, IndexDetail detail = IndexDetail::Listed);
