#include "cli/EntryWriter.h"

#include "files/IoError.h"
#include "gzip/PendingFileSink.h"

namespace {

std::string InflateFailure(InflateResult result) {
    return result == InflateResult::NotGzip ? "its data is not gzip data"
                                            : "its gzip data is damaged";
}

}  // namespace

EntryWriter::Copy EntryWriter::CopyData(const ExtractJob& job, PendingFile& file, bool inflate,
                                        InflateResult& result, int64_t& bytes) {
    PendingFileSink sink(file);
    EntryReader::Outcome read = EntryReader::Outcome::Read;
    if (job.heldWhole) {
        if (inflate)
            result = whole_.Inflate(job.stored.data(), job.stored.size(), sink);
        else if (!job.stored.empty())
            sink.Write(job.stored.data(), job.stored.size());
    } else {
        if (inflate) streaming_.Reset();
        read = reader_.Read(archive_, job.plan.range.offset, job.plan.range.size,
                            [&](const uint8_t* data, size_t count) {
                                return inflate ? streaming_.Push(data, count, sink) ==
                                                     InflateResult::Inflating
                                               : sink.Write(data, count);
                            });
        if (inflate && !sink.failure && read != EntryReader::Outcome::Ended)
            result = streaming_.Finish();
    }
    if (sink.failure) {
        writeError_ = *sink.failure;
        return Copy::WriteFailed;
    }
    if (read == EntryReader::Outcome::Ended) return Copy::ArchiveEnded;
    if (inflate && result != InflateResult::Decompressed) return Copy::NotGzip;
    bytes = sink.written;
    return Copy::Done;
}

void EntryWriter::Write(ExtractJob& job) {
    const RelativeTarget& t = job.plan.target;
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
    Copy copy = Copy::Done;
    InflateResult result = InflateResult::Decompressed;
    int64_t bytes = 0;
    if (job.plan.plain) {
        copy = CopyData(job, *file, true, result, bytes);
        if (copy == Copy::Done) path = *job.plan.plain;
        if (copy == Copy::NotGzip) {
            keptBecause = InflateFailure(result);
            try {
                file->Truncate();
                copy = CopyData(job, *file, false, result, bytes);
            } catch (const IoError& e) {
                writeError_ = e.Reason();
                copy = Copy::WriteFailed;
            }
        }
    } else {
        if (t.decompress) keptBecause = "no file name is left without \".gz\"";
        copy = CopyData(job, *file, false, result, bytes);
    }
    if (copy == Copy::ArchiveEnded) {
        job.result = EntryResult::Of(EntryResult::Kind::Failed,
                                     "not written: the archive ends inside its data");
        return;
    }
    if (copy == Copy::WriteFailed) {
        job.result = EntryResult::Of(
            EntryResult::Kind::EndsRun,
            "cannot write " + out_.DisplayPath(path) + ": " + writeError_ + "; the run ends here");
        return;
    }
    try {
        out_.Commit(std::move(file), path);
    } catch (const IoError& e) {
        job.result = EntryResult::Of(EntryResult::Kind::Failed,
                                     "cannot create " + out_.DisplayPath(path) + ": " + e.Reason());
        return;
    }
    // With --overwrite a ".gz" file an earlier run left was emptied and then
    // taken by the decompressor, as the window's run does.
    if (job.plan.plain && keptBecause.empty() && overwrite_) out_.Remove(t.Path());
    job.result.kind = keptBecause.empty() ? EntryResult::Kind::Written : EntryResult::Kind::Failed;
    if (!keptBecause.empty())
        job.result.message = keptBecause + ": kept as " + out_.DisplayPath(path);
    job.result.written = out_.DisplayPath(path);
    job.result.bytes = bytes;
}
