// An archive as pack promises to keep it: the header's unused bytes, and
// every record with every field and its stored bytes, in index order.
#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "testsupport/FileBytes.h"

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

inline ArchiveView ViewOf(const std::string& path) {
    const std::string bytes = fixture::ReadFileBytes(path);
    ArchiveFile file(path);
    const ArchiveIndex index = LoadIndex(file, IndexDetail::EveryField);
    ArchiveView view{index.headerUnused, index.entryCount, {}};
    for (const IndexRecord& r : index.records) {
        const DataRange& s = r.entry.stored;
        const bool inside = s.InsideFile(file.Size());
        view.records.push_back({r.entry.name, r.fields.afterSize, r.fields.second,
                                r.fields.afterThirdLength, r.fields.extra,
                                inside && !s.Empty() ? bytes.substr(static_cast<size_t>(s.offset),
                                                                    static_cast<size_t>(s.Length()))
                                                     : "",
                                s, inside});
    }
    return view;
}

// What pack keeps of a base: every record's name and fields, and its stored
// bytes; a record whose data does not lie inside the base keeps its range as
// it was, wherever that points in the new file.
inline bool KeepsBase(ArchiveView packed, const ArchiveView& base) {
    if (packed.records.size() != base.records.size()) return false;
    for (size_t i = 0; i < base.records.size(); ++i) {
        if (base.records[i].inside) continue;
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
