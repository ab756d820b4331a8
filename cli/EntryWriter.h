// Writes one planned entry into the output folder: a pending file in its
// target's folder, the stored or inflated bytes into it, and its final name
// once complete. A compressed entry goes to its name less ".gz"; when it does
// not inflate, or no name is left without ".gz", its stored bytes stay under
// the ".gz" name, as the window's run leaves them when the decompressor
// fails. One writer per thread: it keeps the inflaters and the read buffer.
#pragma once

#include "archive/ArchiveFile.h"
#include "cli/EntryData.h"
#include "cli/ExtractJob.h"
#include "cli/OutputFolder.h"
#include "gzip/WholeInflater.h"

class EntryWriter {
public:
    EntryWriter(const ArchiveFile& archive, OutputFolder& out, bool overwrite)
        : archive_(archive), out_(out), overwrite_(overwrite) {}

    // Fills job.result. Raises IoError only for the archive, and
    // Interruption after a Ctrl-C; the pending file is then removed.
    void Write(ExtractJob& job);

private:
    enum class Copy { Done, ArchiveEnded, WriteFailed, NotGzip };

    // The stored bytes, or with inflate the inflated ones, into file.
    Copy CopyData(const ExtractJob& job, PendingFile& file, bool inflate, InflateResult& result,
                  int64_t& bytes);

    const ArchiveFile& archive_;
    OutputFolder& out_;
    const bool overwrite_;
    WholeInflater whole_;
    GzipInflater streaming_;
    EntryReader reader_;
    std::string writeError_;
};
