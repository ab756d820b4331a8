// An archive as pack promises to keep it: the header's unused bytes, and
// every record with every field and its stored bytes, in index order.
#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"

namespace cli {

struct RecordView {
    std::string name, afterSize, second, afterThirdLength, extra;
    std::string stored;  // the record's data, where its range lies inside the file
    DataRange range;
    bool inside = true;
    // Name, fields and data; the range is where pack puts it.
    bool operator==(const RecordView& o) const {
        return name == o.name && afterSize == o.afterSize && second == o.second &&
               afterThirdLength == o.afterThirdLength && extra == o.extra && stored == o.stored &&
               inside == o.inside;
    }
};

struct ArchiveView {
    std::string headerUnused;
    int32_t entryCount = 0;
    std::vector<RecordView> records;
    bool operator==(const ArchiveView&) const = default;
};

// Each record's data is read where it lies, and nothing else of the file: a
// large archive, or a sparse one of gigabytes, costs only its records' bytes.
inline ArchiveView ViewOf(const std::string& path) {
    ArchiveFile file(path);
    const ArchiveIndex index = LoadIndex(file, IndexDetail::EveryField);
    ArchiveView view{index.headerUnused, index.entryCount, {}};
    for (const IndexRecord& r : index.records) {
        const DataRange& s = r.entry.stored;
        const bool inside = s.InsideFile(file.Size());
        std::string stored(inside ? static_cast<size_t>(s.Length()) : 0, '\0');
        if (!stored.empty())
            stored.resize(
                file.ReadAt(s.offset, stored.data(), static_cast<uint32_t>(stored.size())));
        view.records.push_back({r.entry.name, r.fields.afterSize, r.fields.second,
                                r.fields.afterThirdLength, r.fields.extra, stored, s, inside});
    }
    return view;
}

// What pack keeps of a base: every record's name and fields, and its stored
// bytes; a record with no bytes of its own (an empty range, or one that does
// not lie inside the base) keeps its range as it was, wherever that points
// in the new file.
inline bool KeepsBase(ArchiveView packed, const ArchiveView& base) {
    if (packed.records.size() != base.records.size()) return false;
    for (size_t i = 0; i < base.records.size(); ++i) {
        if (base.records[i].inside && !base.records[i].range.Empty()) continue;
        if (packed.records[i].range != base.records[i].range) return false;
        packed.records[i].stored = base.records[i].stored;
        packed.records[i].inside = base.records[i].inside;
    }
    return packed == base;
}

// The record of that name.
inline const RecordView& RecordNamed(const ArchiveView& view, const std::string& name) {
    for (const RecordView& r : view.records)
        if (r.name == name) return r;
    static const RecordView none{"(none)", "", "", "", "", "", {}, false};
    return none;
}

}  // namespace cli
