// cat: entries' bytes to standard output, one after another, unpacked as
// extract unpacks them: for a player or an editor at the end of a pipe.
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "archive/EntryContent.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/OpenArchive.h"
#include "cli/Progress.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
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
        : archive_(archive), unpack_(unpack), report_(report), decoder_(archive) {}

    // Writes one entry's content, reporting what went wrong with it.
    Flow Write(const IndexEntry& entry);

private:
    ArchiveFile& archive_;
    const bool unpack_;
    RunReport& report_;
    StandardOutput out_;
    ContentDecoder decoder_;
};

Flow EntryOutput::Write(const IndexEntry& entry) {
    const ContentPlan plan = ContentOf(entry, unpack_);
    if (!plan.range.InsideFile(archive_.Size())) {
        report_.Fail(entry, "not written: its data (offset " + FormatGrouped(plan.range.offset) +
                                ", size " + FormatGrouped(plan.range.size) +
                                ") runs past the end of the archive");
        return Flow::Next;
    }
    OutputSink sink(out_);
    ContentOutcome outcome = decoder_.Decode(plan, sink);
    // Found before a byte went out: the stored bytes go instead, as extract keeps them.
    const bool asStored = outcome == ContentOutcome::NotGzip;
    if (asStored) outcome = decoder_.Decode(plan.AsStored(), sink);
    switch (outcome) {
        case ContentOutcome::SinkFailed:
            if (sink.outcome == StandardOutput::Outcome::ReaderGone) return Flow::ReaderGone;
            report_.Fail(entry,
                         "cannot write standard output: " + out_.Reason() + "; the run ends here");
            return Flow::Stop;
        case ContentOutcome::ArchiveEnded:
            report_.Fail(entry, "the archive ends inside its data; what came before it is written");
            return Flow::Next;
        case ContentOutcome::Damaged:
            if (decoder_.OnlyItsChecksumFailed())
                report_.Fail(entry,
                             "its gzip data inflates but fails its checksum (CRC-32 or length): "
                             "written as it inflated");
            else
                report_.Fail(entry,
                             "its gzip data is damaged (cut short or corrupt): what was written "
                             "of it is incomplete");
            return Flow::Next;
        default:
            if (asStored) report_.Fail(entry, "its data is not gzip data: written as stored");
            return Flow::Next;
    }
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
