// test: checks an archive without writing anything.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryData.h"
#include "cli/Interrupt.h"
#include "cli/OpenArchive.h"
#include "cli/Progress.h"
#include "cli/RunReport.h"
#include "extract/EntryNaming.h"
#include "gzip/GzipStream.h"
#include "text/TextHelpers.h"

namespace {

class Discard : public InflateSink {
public:
    bool Write(const uint8_t*, size_t) override { return true; }
};

const char* InflateFailure(InflateResult result) {
    switch (result) {
        case InflateResult::NotGzip:
            return "not gzip data";
        case InflateResult::Damaged:
            return "gzip data damaged (cut short, corrupt, or failing its checksum)";
        default:
            return "gzip data cannot be checked";
    }
}

// Checks entries one after another, as an extraction would read them.
class EntryCheck {
public:
    EntryCheck(ArchiveFile& file, int64_t fileSize, RunReport& report)
        : file_(file), fileSize_(fileSize), report_(report) {}

    // The entry's data lies inside the file and, where the type is stored
    // compressed, inflates with its checksums; each failure is reported.
    void CheckEntry(const IndexEntry& e) {
        const std::string type = EntryTypeOf(e.name);
        const DataRange range = DataRangeOf(type, e.dataOffset, e.dataSize);
        if (!DataInside(fileSize_, e.dataOffset, e.dataSize)) {
            report_.Fail(e, "its data (offset " + FormatGrouped(e.dataOffset) + ", size " +
                                FormatGrouped(e.dataSize) + ") does not lie inside the file");
            return;
        }
        if (!IsCompressedType(type)) return;
        inflater_.Reset();
        Discard sink;
        const auto read =
            reader_.Read(file_, range.offset, range.size, [&](const uint8_t* bytes, size_t count) {
                return inflater_.Push(bytes, count, sink) == InflateResult::Inflating;
            });
        const InflateResult result = inflater_.Finish();
        if (read == EntryReader::Outcome::Ended)
            report_.Fail(e, "the archive ends inside its data");
        else if (result != InflateResult::Decompressed)
            report_.Fail(e, InflateFailure(result));
        else
            ++inflated;
    }

    int32_t inflated = 0;

private:
    ArchiveFile& file_;
    const int64_t fileSize_;
    RunReport& report_;
    EntryReader reader_;
    GzipInflater inflater_;
};

void PrintVerdict(const std::string& archive, int32_t entries, int32_t failed, int32_t inflated,
                  bool damaged) {
    std::string verdict = Printable(archive) + ": ";
    if (failed == 0 && !damaged)
        verdict += "OK, " + FormatCount(entries, "entry", "entries") + ", " +
                   FormatCount(inflated, "compressed entry inflates with its checksums",
                               "compressed entries inflate with their checksums");
    else
        verdict += "FAILED, " + FormatPlain(failed) + " of " +
                   FormatCount(entries, "entry", "entries") + (failed == 1 ? " fails" : " fail") +
                   (damaged ? ", and the index is damaged" : "");
    std::printf("%s\n", verdict.c_str());
    std::fflush(stdout);
}

}  // namespace

int TestArchive(const TestOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    const ArchiveIndex& index = opened.index;
    int64_t totalBytes = 0;
    for (const IndexEntry& e : index.entries) totalBytes += e.dataSize > 0 ? e.dataSize : 0;

    Progress progress(!options.quiet && ErrorIsTerminal(),
                      static_cast<int64_t>(index.entries.size()), totalBytes);
    RunReport report(progress);
    EntryCheck check(*opened.file, index.fileSize, report);
    int64_t bytesDone = 0;
    for (size_t i = 0; i < index.entries.size(); ++i) {
        StopIfInterrupted();
        const IndexEntry& e = index.entries[i];
        check.CheckEntry(e);
        if (options.verbose) std::printf("checked %s\n", Printable(e.name).c_str());
        bytesDone += e.dataSize > 0 ? e.dataSize : 0;
        progress.Update(static_cast<int64_t>(i + 1), bytesDone);
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, index);
    if (!options.quiet)
        PrintVerdict(options.archive, static_cast<int32_t>(index.entries.size()), report.Failed(),
                     check.inflated, damaged);
    return report.ExitCode(damaged);
}
