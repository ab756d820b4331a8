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
    std::string stored;  // the record's data; "(outside)" where it does not lie inside the file
    bool operator==(const RecordView&) const = default;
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
        view.records.push_back(
            {r.entry.name, r.fields.afterSize, r.fields.second, r.fields.afterThirdLength,
             r.fields.extra,
             s.Empty()                ? ""
             : s.InsideFile(file.Size()) ? bytes.substr(static_cast<size_t>(s.offset),
                                                        static_cast<size_t>(s.Length()))
                                         : "(outside)"});
    }
    return view;
}

// The record of that name.
inline const RecordView& RecordNamed(const ArchiveView& view, const std::string& name) {
    for (const RecordView& r : view.records)
        if (r.name == name) return r;
    static const RecordView none{"(none)", "", "", "", "", ""};
    return none;
}

}  // namespace cli
