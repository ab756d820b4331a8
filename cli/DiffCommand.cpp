// diff: what tells two archives apart, entry by entry. Entries are matched by
// name (the second of one name in A with the second in B); an entry is
// changed when its stored bytes differ, and "same content" where what extract
// makes of them is equal all the same. Records whose fields the window does
// not interpret differ are named too. Exit codes as cmp and diff give them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "archive/EntryContent.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "cli/StandardOutput.h"

namespace {

constexpr int kExitDifferent = 1;
constexpr int64_t kSlice = 1 << 20;

struct Difference {
    enum class Kind { OnlyInFirst, OnlyInSecond, Changed, FieldsOnly };
    Kind kind;
    const IndexRecord* record;        // in A, or in B for OnlyInSecond
    bool sameContent = false;         // Changed: the contents are equal
    std::vector<const char*> fields;  // the fields that differ
};

// The fields of two records that differ, by the names list --all --json gives them.
std::vector<const char*> FieldsThatDiffer(const RecordFields& a, const RecordFields& b) {
    std::vector<const char*> fields;
    if (a.afterSize != b.afterSize) fields.push_back("after_size");
    if (a.second != b.second) fields.push_back("second");
    if (a.afterThirdLength != b.afterThirdLength) fields.push_back("after_third_length");
    if (a.extra != b.extra) fields.push_back("extra");
    return fields;
}

// The bytes given, compared with bytes held.
class HeldComparison : public ByteSink {
public:
    explicit HeldComparison(const std::string& held) : held_(held) {}
    bool Write(const uint8_t* bytes, size_t count) override {
        if (at_ > held_.size() || count > held_.size() - at_ ||
            std::memcmp(held_.data() + at_, bytes, count) != 0)
            return false;
        at_ += count;
        return true;
    }
    bool Whole() const { return at_ == held_.size(); }

private:
    const std::string& held_;
    size_t at_ = 0;
};

class Comparison {
public:
    Comparison(const ArchiveFile& first, const ArchiveFile& second)
        : first_(first), second_(second), firstDecoder_(first), secondDecoder_(second) {}

    // The stored bytes of both ranges are the same. A range that does not lie
    // inside its file has no bytes to compare: it is the same only as another
    // such range of the same offset and size.
    bool SameStored(const DataRange& a, const DataRange& b) {
        if (a.size != b.size) return false;
        const bool insideA = a.InsideFile(first_.Size()), insideB = b.InsideFile(second_.Size());
        if (!insideA || !insideB) return !insideA && !insideB && a.offset == b.offset;
        // Most entries are small and follow one another: the readers serve
        // many of them from one read. A large one is compared a slice at a time.
        if (a.Length() <= kSlice)
            return firstReader_.ReadWhole(first_, a, firstBytes_) == EntryReader::Outcome::Read &&
                   secondReader_.ReadWhole(second_, b, secondBytes_) ==
                       EntryReader::Outcome::Read &&
                   firstBytes_ == secondBytes_;
        const FileSpan spanA = a.Span(), spanB = b.Span();
        for (int64_t done = 0; done < spanA.length; done += kSlice)
            if (!ReadSlice(first_, spanA.Slice(done, kSlice), firstBytes_) ||
                !ReadSlice(second_, spanB.Slice(done, kSlice), secondBytes_) ||
                firstBytes_ != secondBytes_)
                return false;
        return true;
    }

    // What extract makes of both entries, unpacked, is the same.
    bool SameContent(const IndexEntry& a, const IndexEntry& b) {
        const ContentPlan planA = ContentOf(a, true), planB = ContentOf(b, true);
        if (!planA.range.InsideFile(first_.Size()) || !planB.range.InsideFile(second_.Size()))
            return false;
        std::string held;
        StringSink into(held);
        if (secondDecoder_.Decode(planB, into) != ContentOutcome::Done) return false;
        HeldComparison comparison(held);
        return firstDecoder_.Decode(planA, comparison) == ContentOutcome::Done &&
               comparison.Whole();
    }

private:
    // The slice's bytes into into; false where the file ends before them.
    static bool ReadSlice(const ArchiveFile& file, const FileSpan& slice,
                          std::vector<uint8_t>& into) {
        into.resize(static_cast<size_t>(slice.length));
        return file.ReadAt(slice.offset, into.data(), static_cast<uint32_t>(slice.length)) ==
               slice.length;
    }

    const ArchiveFile& first_;
    const ArchiveFile& second_;
    EntryReader firstReader_, secondReader_;
    std::vector<uint8_t> firstBytes_, secondBytes_;
    ContentDecoder firstDecoder_, secondDecoder_;
};

std::vector<Difference> Differences(const OpenedArchive& first, const OpenedArchive& second,
                                    EntryFilter& filter) {
    // B's records of each name in index order, and how many of them A took.
    struct SameName {
        std::vector<const IndexRecord*> records;
        size_t taken = 0;
    };
    std::unordered_map<std::string, SameName> byName;
    for (const IndexRecord& b : second.index.records)
        if (filter.Takes(b.entry.name)) byName[b.entry.name].records.push_back(&b);
    Comparison comparison(*first.file, *second.file);
    std::vector<Difference> differences;
    for (const IndexRecord& a : first.index.records) {
        if (!filter.Takes(a.entry.name)) continue;
        SameName& same = byName[a.entry.name];
        if (same.taken == same.records.size()) {
            differences.push_back({Difference::Kind::OnlyInFirst, &a, false, {}});
            continue;
        }
        const IndexRecord& b = *same.records[same.taken++];
        Difference d{Difference::Kind::FieldsOnly, &a, false, FieldsThatDiffer(a.fields, b.fields)};
        if (!comparison.SameStored(a.entry.stored, b.entry.stored)) {
            d.kind = Difference::Kind::Changed;
            d.sameContent = comparison.SameContent(a.entry, b.entry);
        }
        if (d.kind == Difference::Kind::Changed || !d.fields.empty()) differences.push_back(d);
    }
    for (const IndexRecord& b : second.index.records) {
        if (!filter.Takes(b.entry.name)) continue;
        const SameName& same = byName[b.entry.name];
        // Those of a name that A had fewer of: the last ones.
        const auto at = std::find(same.records.begin(), same.records.end(), &b);
        if (static_cast<size_t>(at - same.records.begin()) >= same.taken)
            differences.push_back({Difference::Kind::OnlyInSecond, &b, false, {}});
    }
    return differences;
}

std::string FieldList(const Difference& d) {
    std::string list;
    for (const char* field : d.fields) list += std::string(list.empty() ? "" : ", ") + field;
    return list;
}

void PrintDifferences(const DiffOptions& options, const std::vector<Difference>& differences) {
    for (const Difference& d : differences) {
        const std::string name = Printable(d.record->entry.name);
        std::string line;
        switch (d.kind) {
            case Difference::Kind::OnlyInFirst:
                line = "only in " + ShownAsTyped(options.first) + ": " + name;
                break;
            case Difference::Kind::OnlyInSecond:
                line = "only in " + ShownAsTyped(options.second) + ": " + name;
                break;
            case Difference::Kind::Changed:
                line = std::string(d.sameContent ? "changed, same content: " : "changed: ") + name;
                break;
            case Difference::Kind::FieldsOnly:
                line = "fields differ: " + name;
                break;
        }
        if (d.kind != Difference::Kind::FieldsOnly && !d.fields.empty())
            line += " (fields differ: " + FieldList(d) + ")";
        else if (d.kind == Difference::Kind::FieldsOnly)
            line += " (" + FieldList(d) + ")";
        PrintText(line + "\n");
    }
}

void PrintJson(const std::vector<Difference>& differences) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Difference& d : differences) {
        static const char* const kKinds[] = {"only_in_first", "only_in_second", "changed",
                                             "fields_differ"};
        nlohmann::ordered_json item = {{"name", NameInUtf8(d.record->entry.name)},
                                       {"status", kKinds[static_cast<int>(d.kind)]}};
        if (d.kind == Difference::Kind::Changed) item["same_content"] = d.sameContent;
        if (!d.fields.empty()) item["fields"] = d.fields;
        list.push_back(item);
    }
    PrintText(list.dump(1) + "\n");
}

}  // namespace

int DiffArchives(const DiffOptions& options) {
    const OpenedArchive first = OpenArchive(options.first, IndexDetail::EveryField);
    const OpenedArchive second = OpenArchive(options.second, IndexDetail::EveryField);
    const bool damaged = ReportDamage(options.first, first.index);
    if (ReportDamage(options.second, second.index) || damaged)
        throw CommandFailure{"diff needs the whole index of both archives"};
    EntryFilter filter(options.selection.types, options.selection.names);
    const std::vector<Difference> differences = Differences(first, second, filter);
    // A selector that takes no entry of either archive leaves nothing compared.
    const std::vector<std::string> unmatched = filter.Unmatched();
    if (!unmatched.empty()) {
        for (const std::string& message : unmatched) Warn(message);
        return kExitUsage;
    }
    // Exit status 1 says the archives differ: output that could not be
    // written is trouble, 2, as cmp and diff have it.
    try {
        if (options.json)
            PrintJson(differences);
        else
            PrintDifferences(options, differences);
        FinishText();
    } catch (const OutputFailure& failure) {
        if (failure.readerGone) throw;
        throw CommandFailure{"cannot write standard output: " + failure.reason};
    }
    return differences.empty() ? kExitDone : kExitDifferent;
}
