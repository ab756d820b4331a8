// extract: the targets of the window's extraction run with the matching
// check boxes, gzip entries inflated in-process, each output written under a
// temporary name and renamed into place once complete. The entries' data is
// read and inflated ahead on a second thread (ReadAhead); everything that
// decides, writes and reports stays on this one, entry after entry.
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>

#include "CommandLine.h"
#include "GzipStream.h"
#include "archive/IoError.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryData.h"
#include "cli/EntryFilter.h"
#include "cli/Interrupt.h"
#include "cli/OpenArchive.h"
#include "cli/OutputFolder.h"
#include "cli/Progress.h"
#include "cli/ReadAhead.h"
#include "extract/TargetNaming.h"
#include "text/TextHelpers.h"

namespace {

// The naming rules see the folder as the window's run sees its folder: a
// folder path ending in "\". The paths they give are then taken below it.
constexpr char kNamingFolder[] = "D:\\";

std::string Below(const std::string& path) {
    return DropFirst(path, static_cast<int32_t>(sizeof kNamingFolder - 1));
}

std::string InflateFailure(InflateResult result) {
    return result == InflateResult::kNotGzip ? "its data is not gzip data"
                                             : "its gzip data is damaged";
}

// An entry as named before its turn, and the job that reads its data ahead
// when it may be written.
struct Planned {
    const IndexEntry* entry = nullptr;
    ExtractTarget target;
    std::optional<std::string> plain;  // the name less ".gz" that inflated data goes to
    std::optional<uint64_t> job;
};

// How many entries are named and queued ahead of the one being written.
constexpr size_t kPlannedAhead = 64;

class Extraction {
public:
    Extraction(const ExtractOptions& options, const ArchiveFile& archive, OutputFolder& out,
               ReadAhead& ahead)
        : options_(options),
          naming_{!options.flat, !options.noExtensions, !options.noGunzip},
          archiveSize_(archive.Size()),
          out_(out),
          ahead_(ahead) {}

    // Names the entry and, unless it can only fail, queues the reading of its data.
    Planned Plan(const IndexEntry& entry);
    // False once the run has to end: an output could not be written.
    bool One(const Planned& planned);

    int32_t written = 0, skipped = 0, failed = 0;
    int64_t bytesWritten = 0;
    std::function<void()> beforeMessage;

private:
    enum class Copy { kDone, kArchiveEnded, kWriteFailed, kNotGzip };

    void Fail(const IndexEntry& entry, const std::string& why) {
        if (beforeMessage) beforeMessage();
        Warn(Shown(entry.name) + ": " + why);
        ++failed;
    }
    // Writes the next part of the job: the stored bytes, or the inflated
    // ones; result tells how inflating ended.
    Copy CopyPart(uint64_t job, PendingFile& file, InflateResult& result);

    const ExtractOptions& options_;
    const NamingOptions naming_;
    const int64_t archiveSize_;
    OutputFolder& out_;
    ReadAhead& ahead_;
    std::string writeError_;
};

Planned Extraction::Plan(const IndexEntry& entry) {
    Planned p;
    p.entry = &entry;
    p.target = NameEntry(entry.name, entry.dataOffset, entry.dataSize, kNamingFolder, naming_);
    const ExtractTarget& t = p.target;
    if (t.Decompress) p.plain = WithoutGzSuffix(Below(t.TargetPath()));
    if (t.Safe && DataInside(archiveSize_, t.DataOffset, t.DataSize))
        p.job = ahead_.Queue({t.DataOffset, t.DataSize, p.plain.has_value()});
    return p;
}

Extraction::Copy Extraction::CopyPart(uint64_t job, PendingFile& file, InflateResult& result) {
    int64_t bytes = 0;
    for (;;) {
        StopIfInterrupted();
        const DataPiece piece = ahead_.Next(job);
        if (piece.count > 0) {
            if (!file.Write(piece.bytes, piece.count, writeError_)) return Copy::kWriteFailed;
            bytes += static_cast<int64_t>(piece.count);
        }
        if (!piece.partEnds) continue;
        if (piece.archiveEnded) return Copy::kArchiveEnded;
        result = piece.result;
        if (result != InflateResult::kDecompressed) return Copy::kNotGzip;
        bytesWritten += bytes;
        return Copy::kDone;
    }
}

bool Extraction::One(const Planned& planned) {
    const IndexEntry& entry = *planned.entry;
    const ExtractTarget& t = planned.target;
    // However this entry ends, the data read ahead for it is not wanted any more.
    struct GiveUp {
        ReadAhead& ahead;
        const std::optional<uint64_t>& job;
        ~GiveUp() {
            if (job) ahead.Done(*job);
        }
    } giveUp{ahead_, planned.job};

    const std::string folder = Below(t.TargetFolder);
    if (!t.Safe) {
        Fail(entry,
             "not written: its name would lead outside the folder, or name a device or "
             "a stream");
        return true;
    }
    if (t.FolderLayout) out_.MakeFolders(folder);
    const ExistenceNames names = ExistenceNamesOf(t);
    if (!options_.overwrite &&
        (out_.FileExists(Below(names.target)) || out_.FileExists(Below(names.shortened)))) {
        ++skipped;
        return true;
    }
    if (!planned.job) {
        Fail(entry, "not written: its data (offset " + FormatGrouped(t.DataOffset) + ", size " +
                        FormatGrouped(t.DataSize) + ") runs past the end of the archive");
        return true;
    }
    std::string error;
    std::unique_ptr<PendingFile> file = out_.Create(folder, error);
    if (!file) {
        Fail(entry, "cannot create " + out_.Shown(Below(t.TargetPath())) + ": " + error);
        return true;
    }

    // A compressed entry goes to the name less ".gz", as the decompressor
    // would leave it; when it does not inflate, or no name is left without
    // ".gz", its stored bytes stay under the ".gz" name, as the window's run
    // leaves them when the decompressor fails.
    std::string path = Below(t.TargetPath());
    std::string keptBecause;
    InflateResult result = InflateResult::kDecompressed;
    if (t.Decompress && !planned.plain) keptBecause = "no file name is left without \".gz\"";
    Copy copy = CopyPart(*planned.job, *file, result);
    if (planned.plain) {
        if (copy == Copy::kDone) path = *planned.plain;
        if (copy == Copy::kNotGzip) {
            keptBecause = InflateFailure(result);
            copy = file->Truncate(writeError_) ? CopyPart(*planned.job, *file, result)
                                               : Copy::kWriteFailed;
        }
    }
    if (copy == Copy::kArchiveEnded) {
        Fail(entry, "not written: the archive ends inside its data");
        return true;
    }
    if (copy == Copy::kWriteFailed) {
        Fail(entry,
             "cannot write " + out_.Shown(path) + ": " + writeError_ + "; the run ends here");
        return false;
    }
    if (!out_.Commit(std::move(file), path, error)) {
        Fail(entry, "cannot create " + out_.Shown(path) + ": " + error);
        return true;
    }
    // With --overwrite a ".gz" file an earlier run left was emptied and then
    // taken by the decompressor, as the window's run does.
    if (planned.plain && keptBecause.empty() && options_.overwrite)
        out_.Remove(Below(t.TargetPath()));
    if (options_.verbose) std::printf("%s\n", out_.Shown(path).c_str());
    if (!keptBecause.empty()) {
        Fail(entry, keptBecause + ": kept as " + out_.Shown(path));
        return true;
    }
    ++written;
    return true;
}

}  // namespace

int ExtractArchive(const ExtractOptions& options) {
    const auto opened = OpenArchive(options.archive);
    if (!opened) return kExitUsage;
    OutputFolder out(options.folder);
    std::string error;
    if (!out.Prepare(error)) {
        Warn(options.folder + ": cannot create the folder: " + error);
        return kExitUsage;
    }
    const EntryFilter filter(options.selection.types, options.selection.names);
    std::vector<const IndexEntry*> chosen;
    int64_t totalBytes = 0;
    for (const IndexEntry& e : opened->index.entries) {
        if (!filter.Takes(e.name)) continue;
        chosen.push_back(&e);
        totalBytes += e.dataSize > 0 ? e.dataSize : 0;
    }

    Progress progress(!options.quiet && ErrorIsTerminal(), static_cast<int64_t>(chosen.size()),
                      totalBytes);
    ReadAhead ahead(*opened->file);
    Extraction run(options, *opened->file, out, ahead);
    run.beforeMessage = [&] { progress.Clear(); };
    int64_t bytesDone = 0;
    try {
        std::deque<Planned> plans;
        size_t planned = 0;
        for (size_t i = 0; i < chosen.size(); ++i) {
            StopIfInterrupted();
            while (planned < chosen.size() && planned < i + kPlannedAhead)
                plans.push_back(run.Plan(*chosen[planned++]));
            const Planned next = std::move(plans.front());
            plans.pop_front();
            if (!run.One(next)) break;
            bytesDone += chosen[i]->dataSize > 0 ? chosen[i]->dataSize : 0;
            progress.Update(static_cast<int64_t>(i + 1), bytesDone);
        }
    } catch (const IoError& e) {
        progress.Clear();
        Warn(options.archive + ": cannot read the file: " + e.Reason());
        return kExitUsage;
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, opened->index);
    if (!options.quiet) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", progress.Seconds());
        std::fprintf(stderr, "%s entries written, %s skipped as existing, %s failed; %s in %s\n",
                     FormatPlain(run.written).c_str(), FormatPlain(run.skipped).c_str(),
                     FormatPlain(run.failed).c_str(), ShownBytes(run.bytesWritten).c_str(),
                     seconds);
    }
    if (damaged) return kExitDamagedIndex;
    return run.failed > 0 ? kExitEntriesFailed : kExitDone;
}
