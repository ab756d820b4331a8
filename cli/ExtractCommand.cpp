// extract: the targets of the window's extraction run with the matching
// check boxes, gzip entries inflated in-process, each output written under a
// temporary name and renamed into place once complete.
#include <cstdio>
#include <functional>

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
#include "extract/TargetNaming.h"
#include "text/TextHelpers.h"

namespace {

// Hands inflated bytes to a function.
class FunctionSink : public InflateSink {
public:
    explicit FunctionSink(std::function<bool(const uint8_t*, size_t)> write)
        : write_(std::move(write)) {}
    bool Write(const uint8_t* bytes, size_t count) override { return write_(bytes, count); }

private:
    std::function<bool(const uint8_t*, size_t)> write_;
};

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

class Extraction {
public:
    Extraction(const ExtractOptions& options, ArchiveFile& archive, OutputFolder& out)
        : options_(options),
          naming_{!options.flat, !options.noExtensions, !options.noGunzip},
          archive_(archive),
          out_(out) {}

    // False once the run has to end: an output could not be written.
    bool One(const IndexEntry& entry);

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
    // The stored bytes, or with inflate the inflated ones; result tells how inflating ended.
    Copy CopyData(const ExtractTarget& t, PendingFile& file, bool inflate, InflateResult& result);

    const ExtractOptions& options_;
    const NamingOptions naming_;
    ArchiveFile& archive_;
    OutputFolder& out_;
    EntryReader reader_;
    GzipInflater inflater_;
    std::string writeError_;
};

Extraction::Copy Extraction::CopyData(const ExtractTarget& t, PendingFile& file, bool inflate,
                                      InflateResult& result) {
    bool writeFailed = false;
    int64_t bytes = 0;
    auto write = [&](const uint8_t* data, size_t count) {
        if (!file.Write(data, count, writeError_)) {
            writeFailed = true;
            return false;
        }
        bytes += static_cast<int64_t>(count);
        return true;
    };
    FunctionSink sink(write);
    if (inflate) inflater_.Reset();
    const EntryReader::Outcome read =
        reader_.Read(archive_, t.DataOffset, t.DataSize, [&](const uint8_t* data, size_t count) {
            return inflate ? inflater_.Push(data, count, sink) == InflateResult::kInflating
                           : write(data, count);
        });
    if (writeFailed) return Copy::kWriteFailed;
    if (read == EntryReader::Outcome::kEnded) return Copy::kArchiveEnded;
    if (inflate) {
        result = inflater_.Finish();
        if (result != InflateResult::kDecompressed) return Copy::kNotGzip;
    }
    bytesWritten += bytes;
    return Copy::kDone;
}

bool Extraction::One(const IndexEntry& entry) {
    const ExtractTarget t =
        NameEntry(entry.name, entry.dataOffset, entry.dataSize, kNamingFolder, naming_);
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
    if (!DataInside(archive_.Size(), t.DataOffset, t.DataSize)) {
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
    Copy copy = Copy::kDone;
    InflateResult result = InflateResult::kDecompressed;
    const auto plain = t.Decompress ? WithoutGzSuffix(path) : std::nullopt;
    if (plain) {
        copy = CopyData(t, *file, true, result);
        if (copy == Copy::kDone) path = *plain;
        if (copy == Copy::kNotGzip) {
            keptBecause = InflateFailure(result);
            copy = file->Truncate(writeError_) ? CopyData(t, *file, false, result)
                                               : Copy::kWriteFailed;
        }
    } else {
        if (t.Decompress) keptBecause = "no file name is left without \".gz\"";
        copy = CopyData(t, *file, false, result);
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
    if (plain && keptBecause.empty() && options_.overwrite) out_.Remove(Below(t.TargetPath()));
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
    Extraction run(options, *opened->file, out);
    run.beforeMessage = [&] { progress.Clear(); };
    int64_t bytesDone = 0;
    try {
        for (size_t i = 0; i < chosen.size(); ++i) {
            StopIfInterrupted();
            if (!run.One(*chosen[i])) break;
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
