// Streams the members of a gzip file through the inflater into a pending file
// beside the target, which takes the target's place once all is inflated.
#include "gzip/GzipFile.h"

#include <windows.h>

#include <vector>

#include "files/IoError.h"
#include "files/PendingFile.h"
#include "files/ScopedHandle.h"
#include "gzip/GzipStream.h"
#include "gzip/PendingFileSink.h"

namespace {

constexpr DWORD kChunkSize = 64 * 1024;

// Keeps the separator, since PendingFile appends its temporary name directly: "C:\Out\a.txt" gives
// "C:\Out\". Empty for a bare name, which puts the file in the current folder.
std::string FolderOf(const std::string& target) {
    const size_t separator = target.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
}

GzipOutcome OutcomeOf(InflateResult result) {
    switch (result) {
        case InflateResult::Inflating:
        case InflateResult::Decompressed:
            return GzipOutcome::Decompressed;
        case InflateResult::NotGzip:
            return GzipOutcome::NotGzip;
        case InflateResult::Damaged:
            return GzipOutcome::Damaged;
        case InflateResult::SinkFailed:
            break;
    }
    return GzipOutcome::CannotWrite;
}

// Feeds the source to the inflater chunk by chunk and stops at the first result other than
// Inflating. Nothing is committed here; the caller does that by the outcome.
GzipOutcome InflateFile(HANDLE in, PendingFile& output) {
    GzipInflater inflater;
    PendingFileSink sink(output);
    std::vector<uint8_t> chunk(kChunkSize);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, chunk.data(), kChunkSize, &got, nullptr)) return GzipOutcome::CannotRead;
        // A read that succeeds with no bytes is the end of the file; Finish then gives the verdict
        // on what was pushed.
        if (got == 0) break;
        const InflateResult result = inflater.Push(chunk.data(), got, sink);
        if (result != InflateResult::Inflating) return OutcomeOf(result);
    }
    return OutcomeOf(inflater.Finish());
}

}  // namespace

GzipOutcome DecompressGzipFile(const std::string& source, const std::string& target) {
    const ScopedHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Checked before the output is made, so an unreadable source creates no temporary file.
    if (!in.IsValid()) return GzipOutcome::CannotRead;
    try {
        PendingFile output(FolderOf(target));
        const GzipOutcome outcome = InflateFile(in.Get(), output);
        // On any other outcome output goes out of scope uncommitted, which removes the temporary
        // file and leaves target untouched.
        if (outcome == GzipOutcome::Decompressed) output.Commit(target);
        return outcome;
    } catch (const IoError&) {
        return GzipOutcome::CannotWrite;
    }
}
