#include "cli/EntryWriter.h"

#include "cli/Interrupt.h"
#include "files/IoError.h"
#include "gzip/PendingFileSink.h"

EntryWriter::EntryWriter(const ArchiveFile& archive, OutputFolder& out, bool overwrite,
                         bool showWritten)
    : decoder_(archive, StopIfInterrupted),
      out_(out),
      overwrite_(overwrite),
      showWritten_(showWritten) {}

ContentOutcome EntryWriter::CopyContent(const ExtractJob& job, const ContentPlan& plan,
                                        PendingFile& file, int64_t& bytes) {
    PendingFileSink sink(file);
    const ContentOutcome outcome =
        decoder_.Decode(plan, sink, plan.HeldWhole() ? &job.stored : nullptr);
    if (sink.failure) writeError_ = *sink.failure;
    bytes = sink.written;
    return outcome;
}

void EntryWriter::Write(ExtractJob& job) {
    const RelativeTarget& t = job.plan.target;
    const ContentPlan& content = job.plan.content;
    std::unique_ptr<PendingFile> file;
    try {
        file = out_.Create(t.folder);
    } catch (const IoError& e) {
        job.result =
            EntryResult::Of(EntryResult::Kind::Failed,
                            "cannot create " + out_.DisplayPath(t.Path()) + ": " + e.Reason());
        return;
    }

    std::string path = t.Path();
    std::string keptBecause;
    int64_t bytes = 0;
    ContentOutcome outcome = CopyContent(job, content, *file, bytes);
    if (content.inflate && outcome == ContentOutcome::Done) path = *job.plan.plain;
    if (outcome == ContentOutcome::NotGzip || outcome == ContentOutcome::Damaged) {
        keptBecause = outcome == ContentOutcome::NotGzip ? "its data is not gzip data"
                                                         : "its gzip data is damaged";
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
        job.result = EntryResult::Of(
            EntryResult::Kind::EndsRun,
            "cannot write " + out_.DisplayPath(path) + ": " + writeError_ + "; the run ends here");
        return;
    }
    try {
        out_.Commit(std::move(file), path, showWritten_ ? &job.result.written : nullptr);
    } catch (const IoError& e) {
        job.result = EntryResult::Of(EntryResult::Kind::Failed,
                                     "cannot create " + out_.DisplayPath(path) + ": " + e.Reason());
        return;
    }
    // With --overwrite a ".gz" file an earlier run left was emptied and then
    // taken by the decompressor, as the window's run does.
    if (content.inflate && keptBecause.empty() && overwrite_) out_.Remove(t.Path());
    job.result.kind = keptBecause.empty() ? EntryResult::Kind::Written : EntryResult::Kind::Failed;
    if (!keptBecause.empty())
        job.result.message = keptBecause + ": kept as " + out_.DisplayPath(path);
    job.result.wrote = true;
    job.result.bytes = bytes;
}
