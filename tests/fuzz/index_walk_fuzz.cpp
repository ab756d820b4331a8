// libFuzzer target: the index walk over arbitrary archive bytes, held in
// memory. Whatever the bytes, the walk ends, reads nothing outside them and
// keeps its counts and positions consistent; reading every field finds the
// same records, each field's bytes making up the whole record.
#include <algorithm>
#include <cstdint>

#include "archive/IndexWalk.h"
#include "testsupport/MemoryIndexSource.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryIndexSource source(data, size);
    IndexWalk walk(source);
    IndexWalk everyField(source, IndexDetail::EveryField);
    const bool isArchive = walk.ReadHeader();
    Check(everyField.ReadHeader() == isArchive);
    if (!isArchive) {
        Check(walk.Outcome() == IndexOutcome::NotH4R);
        return 0;
    }
    IndexEntry entry, full;
    int32_t records = 0, listed = 0;
    int64_t previousRecord = -1, previousLength = 0;
    while (walk.Next(entry)) {
        Check(everyField.Next(full));
        Check(full.recordOffset == entry.recordOffset && full.position == entry.position);
        Check(!entry.Listed() || full.name == entry.name);
        // The fixed 26 bytes, the name and the fields are the whole record.
        const RecordFields& f = everyField.Fields();
        Check(f.afterSize.size() == 8 && f.afterThirdLength.size() == 4);
        Check(entry.Listed() == f.extra.empty());
        Check(previousRecord < 0 || entry.recordOffset == previousRecord + previousLength);
        previousLength =
            26 + static_cast<int64_t>(full.name.size() + f.second.size() + f.extra.size());
        ++records;
        Check(entry.record == records);
        // Records follow one another inside the file, each after the last.
        Check(entry.recordOffset > previousRecord && entry.recordOffset >= 12 &&
              entry.recordOffset < static_cast<int64_t>(size));
        previousRecord = entry.recordOffset;
        if (entry.Listed()) {
            Check(entry.position == ++listed);
            Check(entry.name.size() <= size - static_cast<size_t>(entry.recordOffset));
        } else {
            Check(entry.name.empty());
        }
    }
    Check(!everyField.Next(full) && everyField.Outcome() == walk.Outcome());
    Check(records <= std::max(walk.EntryCount(), 0));
    Check(walk.ListedCount() == listed);
    Check(walk.ListedCount() + walk.PassedOverCount() == records);
    if (walk.Outcome() == IndexOutcome::Damaged)
        Check(walk.DamagedAt() > previousRecord && walk.DamagedAt() <= static_cast<int64_t>(size));
    else
        Check(walk.Outcome() == IndexOutcome::Listed && records == std::max(walk.EntryCount(), 0));
    return 0;
}
