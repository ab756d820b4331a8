// Writes one planned entry into the output folder: a pending file in its
// target's folder, the entry's content into it, and its final name once
// complete. A compressed entry goes to its name less ".gz"; when it does not
// inflate, or no name is left without ".gz", its stored bytes stay under the
// ".gz" name, as the window's run leaves them when the decompressor fails.
// One writer per thread: it keeps the content decoder.
#pragma once

#include "archive/ArchiveFile.h"
#include "archive/EntryContent.h"
#include "cli/ExtractJob.h"
#include "cli/OutputFolder.h"

class EntryWriter {
public:
    // showWritten: each result names the path written (for -v). rooms: the
    // run's rooms to inflate larger entries into (InflationRooms).
    EntryWriter(const ArchiveFile& archive, OutputFolder& out, bool overwrite, bool showWritten,
                InflationRooms* rooms = nullptr);

    // Fills job.result. Raises IoError only for the archive, and
    // Interruption after a Ctrl-C; the pending file is then removed.
    void Write(ExtractJob& job);

private:
    // The content of plan into file; bytes: how many went in.
    ContentOutcome CopyContent(const ExtractJob& job, const ContentPlan& plan, PendingFile& file,
                               int64_t& bytes);

    ContentDecoder decoder_;
    OutputFolder& out_;
    const bool overwrite_;
    const bool showWritten_;
    std::string writeError_;
};
