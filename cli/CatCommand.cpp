// cat: entries' bytes to standard output, one after another, unpacked as
// extract unpacks them: for a player or an editor at the end of a pipe.
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryData.h"
#include "cli/EntryFilter.h"
#include "cli/OpenArchive.h"
#include "cli/Progress.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
#include "extract/EntryNaming.h"
#include "gzip/GzipStream.h"
#include "text/TextHelpers.h"

namespace {

// The entries to write, in order, and the names given that name none.
struct CatPlan {
    std::vector<const IndexEntry*> entries;
    std::vector<std::string> unknown;
};

// The names given first, in their order: each writes every entry of that
// name (an archive may hold it twice); then the entries the selection takes
// that were not named, in archive order.
CatPlan PlanOf(const ArchiveIndex& index, const CatOptions& options, EntryFilter& filter) {
    CatPlan plan;
    std::unordered_map<std::u32string, std::vector<const IndexEntry*>> byName;
    if (!options.names.empty())
        for (const IndexEntry& e : index.entries) byName[EntryNameKey(e.name)].push_back(&e);
    std::unordered_set<const IndexEntry*> named;
    for (const std::string& name : options.names) {
        const auto found = byName.find(GivenNameKey(name));
        if (found == byName.end()) {
            plan.unknown.push_back(name);
            continue;
        }
        plan.entries.insert(plan.entries.end(), found->second.begin(), found->second.end());
        named.insert(found->second.begin(), found->second.end());
    }
    const EntrySelection& selection = options.selection;
    if (!selection.types.empty() || !selection.names.empty())
        for (const IndexEntry& e : index.entries)
            if (filter.Takes(e.name) && named.count(&e) == 0) plan.entries.push_back(&e);
    return plan;
}

// The inflated or stored bytes on to standard output.
class OutputSink : public InflateSink {
public:
    explicit OutputSink(StandardOutput& out) : out_(out) {}
    bool Write(const uint8_t* bytes, size_t count) override {
        outcome = out_.Write(bytes, count);
        if (outcome != StandardOutput::Outcome::Written) return false;
        written += static_cast<int64_t>(count);
        return true;
    }
    StandardOutput::Outcome outcome = StandardOutput::Outcome::Written;
    int64_t written = 0;

private:
    StandardOutput& out_;
};

enum class Flow { Next, Stop, ReaderGone };

class EntryOutput {
public:
    EntryOutput(ArchiveFile& archive, bool unpack, RunReport& report)
        : archive_(archive), unpack_(unpack), report_(report) {}

    // Writes one entry's bytes, reporting what went wrong with them.
    Flow Write(const IndexEntry& entry);

private:
    // How the copy ended, when it cannot go on to the next entry as it is.
    std::optional<Flow> Ended(const IndexEntry& entry, const OutputSink& sink,
                              EntryReader::Outcome read);

    ArchiveFile& archive_;
    const bool unpack_;
    RunReport& report_;
    StandardOutput out_;
    EntryReader reader_;
    GzipInflater inflater_;
};

std::optional<Flow> EntryOutput::Ended(const IndexEntry& entry, const OutputSink& sink,
                                       EntryReader::Outcome read) {
    if (sink.outcome == StandardOutput::Outcome::ReaderGone) return Flow::ReaderGone;
    if (sink.outcome == StandardOutput::Outcome::Failed) {
        report_.Fail(entry,
                     "cannot write standard output: " + out_.Reason() + "; the run ends here");
        return Flow::Stop;
    }
    if (read == EntryReader::Outcome::Ended) {
        report_.Fail(entry, "the archive ends inside its data; what came before it is written");
        return Flow::Next;
    }
    return std::nullopt;
}

Flow EntryOutput::Write(const IndexEntry& entry) {
    const std::string type = EntryTypeOf(entry.name);
    const DataRange range = DataRangeOf(type, entry.dataOffset, entry.dataSize);
    if (!DataInside(archive_.Size(), range.offset, range.size)) {
        report_.Fail(entry, "not written: its data (offset " + FormatGrouped(range.offset) +
                                ", size " + FormatGrouped(range.size) +
                                ") runs past the end of the archive");
        return Flow::Next;
    }
    OutputSink sink(out_);
    const auto stored = [&](const uint8_t* bytes, size_t count) {
        return sink.Write(bytes, count);
    };
    if (!unpack_ || !IsCompressedType(type)) {
        const EntryReader::Outcome read = reader_.Read(archive_, range.offset, range.size, stored);
        return Ended(entry, sink, read).value_or(Flow::Next);
    }
    inflater_.Reset();
    EntryReader::Outcome read =
        reader_.Read(archive_, range.offset, range.size, [&](const uint8_t* bytes, size_t count) {
            return inflater_.Push(bytes, count, sink) == InflateResult::Inflating;
        });
    if (const auto flow = Ended(entry, sink, read)) return *flow;
    switch (inflater_.Finish()) {
        case InflateResult::NotGzip:
            // Found before a byte went out: the stored bytes go instead, as
            // extract keeps them.
            read = reader_.Read(archive_, range.offset, range.size, stored);
            if (const auto flow = Ended(entry, sink, read)) return *flow;
            report_.Fail(entry, "its data is not gzip data: written as stored");
            break;
        case InflateResult::Damaged:
            report_.Fail(entry,
                         "its gzip data is damaged (cut short, corrupt, or failing its "
                         "checksum): what was written of it is incomplete");
            break;
        default:
            break;
    }
    return Flow::Next;
}

}  // namespace

int CatEntries(const CatOptions& options) {
    const EntrySelection& selection = options.selection;
    if (options.names.empty() && selection.types.empty() && selection.names.empty())
        throw CommandFailure{
            "cat: name the entries to write, or select them with --name or --type"};
    if (!options.force && OutputIsTerminal())
        throw CommandFailure{
            "cat: not writing an entry's bytes to a terminal; send them to a file or a pipe "
            "(> FILE, | PROGRAM), or force it with -f"};
    const OpenedArchive opened = OpenArchive(options.archive);
    EntryFilter filter(selection.types, selection.names);
    const CatPlan plan = PlanOf(opened.index, options, filter);

    Progress noProgress(false, 0, 0);
    RunReport report(noProgress);
    EntryOutput output(*opened.file, !options.noGunzip, report);
    for (const IndexEntry* e : plan.entries) {
        const Flow flow = output.Write(*e);
        // The reader took what it wanted (head -c 100): nothing more to say.
        if (flow == Flow::ReaderGone) return kExitReaderGone;
        if (flow == Flow::Stop) break;
    }
    for (const std::string& name : plan.unknown)
        report.Fail(ShownAsTyped(name), "no such entry in the archive");
    report.Unmatched(filter.Unmatched());
    const bool damaged = ReportDamage(options.archive, opened.index);
    return report.ExitCode(damaged);
}
