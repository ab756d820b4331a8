/*
 * Runs the index walk to its end and gathers its results; when the header is refused, only the
 * file size is filled in and the outcome stays NotH4R.
 */
#include "archive/ArchiveIndex.h"

ArchiveIndex LoadIndex(ArchiveFile& file, IndexDetail detail) {
    ArchiveIndex index;
    BlockIndexSource source(file);
    IndexWalk walk(source, detail);
    index.fileSize = file.Size();
    if (!walk.ReadHeader()) return index;
    index.entryCount = walk.EntryCount();
    index.headerUnused = walk.HeaderUnused();
    IndexEntry entry;
    while (walk.Next(entry)) {
        if (entry.Listed()) index.entries.push_back(entry);
        if (detail == IndexDetail::EveryField) index.records.push_back({entry, walk.Fields()});
    }
    index.outcome = walk.Outcome();
    index.passedOver = walk.PassedOverCount();
    if (index.outcome == IndexOutcome::Damaged) {
        index.damagedAt = walk.DamagedAt();
        // Counts what came before it: 3 passed over and 10 listed make it record 14.
        index.damagedRecord = index.passedOver + static_cast<int32_t>(index.entries.size()) + 1;
    }
    return index;
}
