// test: checks an archive without writing anything.
#include <cstdio>

#include "GzipStream.h"
#include "archive/IoError.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryData.h"
#include "cli/Interrupt.h"
#include "cli/OpenArchive.h"
#include "cli/Progress.h"
#include "extract/TargetNaming.h"
#include "text/TextHelpers.h"

namespace {

class Discard : public InflateSink {
public:
    bool Write(const uint8_t*, size_t count) override {
        bytes += count;
        return true;
    }
    int64_t bytes = 0;
};

const char* InflateFailure(InflateResult result) {
    switch (result) {
        case InflateResult::kNotGzip:
            return "not gzip data";
        case InflateResult::kDamaged:
            return "gzip data damaged (cut short, corrupt, or failing its checksum)";
        default:
            return "gzip data cannot be checked";
    }
}

}  // namespace

int TestArchive(const TestOptions& options) {
    const auto opened = OpenArchive(options.archive);
    if (!opened) return kExitUsage;
    ArchiveFile& file = *opened->file;
    const ArchiveIndex& index = opened->index;
    int64_t totalBytes = 0;
    for (const IndexEntry& e : index.entries) totalBytes += e.dataSize > 0 ? e.dataSize : 0;

    Progress progress(!options.quiet && ErrorIsTerminal(),
                      static_cast<int64_t>(index.entries.size()), totalBytes);
    EntryReader reader;
    GzipInflater inflater;
    int32_t failed = 0, inflated = 0;
    int64_t bytesDone = 0;
    auto fail = [&](const IndexEntry& e, const std::string& why) {
        progress.Clear();
        Warn(Shown(e.name) + ": " + why);
        ++failed;
    };
    try {
        for (size_t i = 0; i < index.entries.size(); ++i) {
            StopIfInterrupted();
            const IndexEntry& e = index.entries[i];
            // The data range and whether it is compressed, as an extraction sees them.
            const ExtractTarget t = NameEntry(e.name, e.dataOffset, e.dataSize, "", {});
            if (!DataInside(index.fileSize, e.dataOffset, e.dataSize)) {
                fail(e, "its data (offset " + FormatGrouped(e.dataOffset) + ", size " +
                            FormatGrouped(e.dataSize) + ") does not lie inside the file");
            } else if (t.Decompressible) {
                inflater.Reset();
                Discard sink;
                const auto read = reader.Read(
                    file, t.DataOffset, t.DataSize, [&](const uint8_t* bytes, size_t count) {
                        return inflater.Push(bytes, count, sink) == InflateResult::kInflating;
                    });
                const InflateResult result = inflater.Finish();
                if (read == EntryReader::Outcome::kEnded)
                    fail(e, "the archive ends inside its data");
                else if (result != InflateResult::kDecompressed)
                    fail(e, InflateFailure(result));
                else
                    ++inflated;
            }
            if (options.verbose) std::printf("checked %s\n", Shown(e.name).c_str());
            bytesDone += e.dataSize > 0 ? e.dataSize : 0;
            progress.Update(static_cast<int64_t>(i + 1), bytesDone);
        }
    } catch (const IoError& e) {
        progress.Clear();
        Warn(options.archive + ": cannot read the file: " + e.Reason());
        return kExitUsage;
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, index);
    if (!options.quiet) {
        const std::string entries = FormatPlain(static_cast<int32_t>(index.entries.size()));
        std::string verdict = Shown(options.archive) + ": ";
        if (failed == 0 && !damaged)
            verdict += "OK, " + entries + " entries, " + FormatPlain(inflated) +
                       " compressed entries inflate with their checksums";
        else
            verdict += "FAILED, " + FormatPlain(failed) + " of " + entries + " entries fail" +
                       (damaged ? ", and the index is damaged" : "");
        std::printf("%s\n", verdict.c_str());
        std::fflush(stdout);
    }
    if (damaged) return kExitDamagedIndex;
    return failed > 0 ? kExitEntriesFailed : kExitDone;
}
