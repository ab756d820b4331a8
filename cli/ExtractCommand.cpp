// extract: the targets of the window's extraction run with the matching
// check boxes, gzip entries inflated in-process, each output a pending file
// named only once complete.
#include <cstdio>
#include <functional>
#include <optional>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryData.h"
#include "cli/EntryFilter.h"
#include "cli/Interrupt.h"
#include "cli/OpenArchive.h"
#include "cli/OutputFolder.h"
#include "cli/Progress.h"
#include "cli/RunReport.h"
#include "extract/EntryNaming.h"
#include "files/IoError.h"
#include "gzip/GzName.h"
#include "gzip/GzipStream.h"
#include "text/TextHelpers.h"

namespace {

// The inflated (or stored) bytes into the pending file; a refused write
// stops the copy and keeps the system's reason.
class PendingSink : public InflateSink {
public:
    explicit PendingSink(PendingFile& file) : file_(file) {}
    bool Write(const uint8_t* bytes, size_t count) override {
        try {
            file_.Write(bytes, count);
        } catch (const IoError& e) {
            failure = e.Reason();
            return false;
        }
        written += static_cast<int64_t>(count);
        return true;
    }
    std::optional<std::string> failure;
    int64_t written = 0;

private:
    PendingFile& file_;
};

std::string InflateFailure(InflateResult result) {
    return result == InflateResult::NotGzip ? "its data is not gzip data"
                                            : "its gzip data is damaged";
}

// What the naming rules make of one entry.
struct EntryPlan {
    RelativeTarget target;
    DataRange range;
};

class EntryExtraction {
public:
    EntryExtraction(const ExtractOptions& options, ArchiveFile& archive, OutputFolder& out,
                    RunReport& report)
        : options_(options),
          naming_{!options.flat, !options.noExtensions, !options.noGunzip},
          archive_(archive),
          out_(out),
          report_(report) {}

    // False once the run has to end: an output could not be written.
    bool ExtractEntry(const IndexEntry& entry);

    int32_t written = 0, skipped = 0;
    int64_t bytesWritten = 0;

private:
    enum class Copy { Done, ArchiveEnded, WriteFailed, NotGzip };

    // The entry's plan, or nothing when it is not to be written: an unsafe
    // name or data outside the archive (both reported), or a file already
    // there (skipped).
    std::optional<EntryPlan> Plan(const IndexEntry& entry);
    // Writes the planned file; false when the run has to end.
    bool Write(const IndexEntry& entry, const EntryPlan& plan);
    // The stored bytes, or with inflate the inflated ones; result tells how inflating ended.
    Copy CopyData(const DataRange& range, PendingFile& file, bool inflate, InflateResult& result);

    const ExtractOptions& options_;
    const NamingOptions naming_;
    ArchiveFile& archive_;
    OutputFolder& out_;
    RunReport& report_;
    EntryReader reader_;
    GzipInflater inflater_;
    std::string writeError_;
};

std::optional<EntryPlan> EntryExtraction::Plan(const IndexEntry& entry) {
    const std::string type = EntryTypeOf(entry.name);
    EntryPlan plan{TargetOf(entry.name, naming_),
                   DataRangeOf(type, entry.dataOffset, entry.dataSize)};
    const RelativeTarget& t = plan.target;
    if (!out_.Holds(t.Path())) {
        report_.Fail(entry,
                     "not written: its name would lead outside the folder, or name a device or "
                     "a stream");
        return std::nullopt;
    }
    if (t.folderLayout) out_.MakeFolders(t.folder);
    const ExistenceNames names = ExistenceNamesOf(t.Path());
    if (!options_.overwrite && (out_.FileExists(names.target) ||
                                (!names.shortened.empty() && out_.FileExists(names.shortened)))) {
        ++skipped;
        return std::nullopt;
    }
    if (!DataInside(archive_.Size(), plan.range.offset, plan.range.size)) {
        report_.Fail(entry, "not written: its data (offset " + FormatGrouped(plan.range.offset) +
                                ", size " + FormatGrouped(plan.range.size) +
                                ") runs past the end of the archive");
        return std::nullopt;
    }
    return plan;
}

EntryExtraction::Copy EntryExtraction::CopyData(const DataRange& range, PendingFile& file,
                                                bool inflate, InflateResult& result) {
    PendingSink sink(file);
    if (inflate) inflater_.Reset();
    const EntryReader::Outcome read =
        reader_.Read(archive_, range.offset, range.size, [&](const uint8_t* data, size_t count) {
            return inflate ? inflater_.Push(data, count, sink) == InflateResult::Inflating
                           : sink.Write(data, count);
        });
    if (sink.failure) {
        writeError_ = *sink.failure;
        return Copy::WriteFailed;
    }
    if (read == EntryReader::Outcome::Ended) return Copy::ArchiveEnded;
    if (inflate) {
        result = inflater_.Finish();
        if (result != InflateResult::Decompressed) return Copy::NotGzip;
    }
    bytesWritten += sink.written;
    return Copy::Done;
}

bool EntryExtraction::Write(const IndexEntry& entry, const EntryPlan& plan) {
    const RelativeTarget& t = plan.target;
    std::unique_ptr<PendingFile> file;
    try {
        file = out_.Create(t.folder);
    } catch (const IoError& e) {
        report_.Fail(entry, "cannot create " + out_.DisplayPath(t.Path()) + ": " + e.Reason());
        return true;
    }

    // A compressed entry goes to the name less ".gz", as the decompressor
    // would leave it; when it does not inflate, or no name is left without
    // ".gz", its stored bytes stay under the ".gz" name, as the window's run
    // leaves them when the decompressor fails.
    std::string path = t.Path();
    std::string keptBecause;
    Copy copy = Copy::Done;
    InflateResult result = InflateResult::Decompressed;
    const auto plain = t.decompress ? PlainNameOf(path) : std::nullopt;
    if (plain) {
        copy = CopyData(plan.range, *file, true, result);
        if (copy == Copy::Done) path = *plain;
        if (copy == Copy::NotGzip) {
            keptBecause = InflateFailure(result);
            try {
                file->Truncate();
                copy = CopyData(plan.range, *file, false, result);
            } catch (const IoError& e) {
                writeError_ = e.Reason();
                copy = Copy::WriteFailed;
            }
        }
    } else {
        if (t.decompress) keptBecause = "no file name is left without \".gz\"";
        copy = CopyData(plan.range, *file, false, result);
    }
    if (copy == Copy::ArchiveEnded) {
        report_.Fail(entry, "not written: the archive ends inside its data");
        return true;
    }
    if (copy == Copy::WriteFailed) {
        report_.Fail(entry, "cannot write " + out_.DisplayPath(path) + ": " + writeError_ +
                                "; the run ends here");
        return false;
    }
    try {
        out_.Commit(std::move(file), path);
    } catch (const IoError& e) {
        report_.Fail(entry, "cannot create " + out_.DisplayPath(path) + ": " + e.Reason());
        return true;
    }
    // With --overwrite a ".gz" file an earlier run left was emptied and then
    // taken by the decompressor, as the window's run does.
    if (plain && keptBecause.empty() && options_.overwrite) out_.Remove(t.Path());
    if (options_.verbose) std::printf("%s\n", out_.DisplayPath(path).c_str());
    if (!keptBecause.empty()) {
        report_.Fail(entry, keptBecause + ": kept as " + out_.DisplayPath(path));
        return true;
    }
    ++written;
    return true;
}

bool EntryExtraction::ExtractEntry(const IndexEntry& entry) {
    const std::optional<EntryPlan> plan = Plan(entry);
    return !plan || Write(entry, *plan);
}

// The entries the selection takes, in archive order, and their stored bytes.
std::vector<const IndexEntry*> ChosenEntries(const ArchiveIndex& index,
                                             const EntrySelection& selection, int64_t& totalBytes) {
    const EntryFilter filter(selection.types, selection.names);
    std::vector<const IndexEntry*> chosen;
    totalBytes = 0;
    for (const IndexEntry& e : index.entries) {
        if (!filter.Takes(e.name)) continue;
        chosen.push_back(&e);
        totalBytes += e.dataSize > 0 ? e.dataSize : 0;
    }
    return chosen;
}

}  // namespace

int ExtractArchive(const ExtractOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    OutputFolder out(options.folder);
    try {
        out.Prepare();
    } catch (const IoError& e) {
        throw CommandFailure{options.folder + ": cannot create the folder: " + e.Reason()};
    }
    int64_t totalBytes = 0;
    const std::vector<const IndexEntry*> chosen =
        ChosenEntries(opened.index, options.selection, totalBytes);

    Progress progress(!options.quiet && ErrorIsTerminal(), static_cast<int64_t>(chosen.size()),
                      totalBytes);
    RunReport report(progress);
    EntryExtraction run(options, *opened.file, out, report);
    int64_t bytesDone = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        StopIfInterrupted();
        if (!run.ExtractEntry(*chosen[i])) break;
        bytesDone += chosen[i]->dataSize > 0 ? chosen[i]->dataSize : 0;
        progress.Update(static_cast<int64_t>(i + 1), bytesDone);
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, opened.index);
    if (!options.quiet) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", progress.Seconds());
        std::fprintf(stderr, "%s written, %s skipped as existing, %s failed; %s in %s\n",
                     FormatCount(run.written, "entry", "entries").c_str(),
                     FormatPlain(run.skipped).c_str(), FormatPlain(report.Failed()).c_str(),
                     HumanSize(run.bytesWritten).c_str(), seconds);
    }
    return report.ExitCode(damaged);
}
