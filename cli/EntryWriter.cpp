#include "cli/EntryWriter.h"

#include "cli/Interrupt.h"
#include "files/IoError.h"
#include "files/OsFile.h"
#include "gzip/PendingFileSink.h"

EntryWriter::EntryWriter(const ArchiveFile& archive, OutputFolder& out, bool overwrite,
                         bool showWritten, InflationRooms* rooms)
    : decoder_(archive, StopIfInterrupted, rooms),
      out_(out),
      overwrite_(overwrite),
      showWritten_(showWritten) {}

ContentOutcome EntryWriter::CopyContent(const ExtractJob& job, const ContentPlan& plan,
                                        PendingFile& file, int64_t& bytes) {
    PendingFileSink sink(file);
    const ContentOutcome outcome = decoder_.Decode(plan, sink, job.stored);
    if (sink.failure) writeError_ = *sink.failure;
    bytes = sink.written;
    return outcome;
}

void EntryWriter::Write(ExtractJob& job) {
    const RelativeTarget& t = job.plan.target;
    const ContentPlan& content = job.plan.content;
    // The file the user is to find: an inflated entry's goes without ".gz";
    // the messages name it, not the name the entry has in the naming rules.
    // (The target's spot was located at the target's path.)
    const std::string* path = content.inflate ? &*job.plan.plain : &job.plan.spot.path;
    std::unique_ptr<PendingFile> file;
    try {
        file = out_.Create(job.plan.spot);
    } catch (const IoError& e) {
        // A folder that takes no file (no permission, a read-only or full
        // disk) takes no later one either: said once, and the run ends.
        const std::string what = "cannot create " + out_.DisplayPath(*path);
        job.result = IsRefusedPlaceCode(e.Code())
                         ? EntryResult::EndingRun(what, e.Reason())
                         : EntryResult::Of(EntryResult::Kind::Failed, what + ": " + e.Reason());
        return;
    }

    std::string keptBecause;
    bool toPlain = content.inflate;
    int64_t bytes = 0;
    ContentOutcome outcome = CopyContent(job, content, *file, bytes);
    if (outcome == ContentOutcome::NotGzip || outcome == ContentOutcome::Damaged) {
        keptBecause = outcome == ContentOutcome::NotGzip ? "its data is not gzip data"
                                                         : "its gzip data is damaged";
        path = &job.plan.spot.path;
        toPlain = false;
        try {
            file->Truncate();
            outcome = CopyContent(job, content.AsStored(), *file, bytes);
        } catch (const IoError& e) {
            writeError_ = e.Reason();
            outcome = ContentOutcome::SinkFailed;
        }
    } else if (t.decompress && !content.inflate) {
        keptBecause = "no file name is left without \".gz\"";
    }
    if (outcome == ContentOutcome::ArchiveEnded) {
        job.result = EntryResult::Of(EntryResult::Kind::Failed,
                                     "not written: the archive ends inside its data");
        return;
    }
    if (outcome == ContentOutcome::SinkFailed) {
        job.result = EntryResult::EndingRun("cannot write " + out_.DisplayPath(*path), writeError_);
        return;
    }
    // The path as it stands on disk, for -v and for the report of a file kept compressed.
    const bool namesWritten = showWritten_ || !keptBecause.empty();
    try {
        out_.Commit(std::move(file), toPlain ? job.plan.plainSpot : job.plan.spot,
                    namesWritten ? &job.result.written : nullptr);
    } catch (const IoError& e) {
        job.result =
            EntryResult::Of(EntryResult::Kind::Failed,
                            "cannot create " + out_.DisplayPath(*path) + ": " + e.Reason());
        return;
    }
    // With --overwrite a ".gz" file an earlier run left was emptied and then
    // taken by the decompressor, as the window's run does.
    if (content.inflate && keptBecause.empty() && overwrite_)
        job.result.removedTarget = out_.Remove(job.plan.spot);
    job.result.wrotePlain = toPlain;
    job.result.kind = keptBecause.empty() ? EntryResult::Kind::Written : EntryResult::Kind::Failed;
    if (!keptBecause.empty()) job.result.message = keptBecause + ": kept as " + job.result.written;
    job.result.wrote = true;
    job.result.bytes = bytes;
}
