#include "cli/PackContent.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/EntryTypes.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "files/IoError.h"
#include "gzip/GzipMember.h"

namespace {

constexpr uint32_t kChunk = 1 << 20;
// The most of an entry's stored bytes read to find its gzip member's header.
constexpr int64_t kHeaderLookahead = 1 << 20;

// Compares the bytes it is given with a file's, from its start. It takes every
// byte it is given, so that the inflation that feeds it runs to its end. The
// file is read into the worker's buffer, a chunk at a time.
class FileComparison : public ByteSink {
public:
    explicit FileComparison(std::vector<uint8_t>& buffer) : buffer_(buffer) {}

    // Starts over, against file; with none, there is nothing to compare with.
    void Start(const TreeFile* file) {
        file_.reset();
        failure_.clear();
        differs_ = false;
        at_ = heldAt_ = 0;
        held_ = 0;
        if (!file) return;
        try {
            file_ = std::make_unique<ArchiveFile>(file->path);
        } catch (const IoError& e) {
            failure_ = "cannot read " + ShownAsTyped(file->path) + ": " + e.Reason();
        }
    }

    bool Write(const uint8_t* bytes, size_t count) override {
        if (!file_ || differs_) {
            at_ += static_cast<int64_t>(count);
            return true;
        }
        try {
            Compare(bytes, count);
        } catch (const IoError& e) {
            failure_ = "cannot read " + ShownAsTyped(e.Path()) + ": " + e.Reason();
            return false;
        }
        return true;
    }

    // The file holds exactly the bytes given.
    bool Same() const { return file_ && !differs_ && at_ == file_->Size(); }
    const std::string& Failure() const { return failure_; }

private:
    void Compare(const uint8_t* bytes, size_t count) {
        while (count > 0) {
            if (at_ >= heldAt_ + held_) {
                heldAt_ = at_;
                if (buffer_.empty()) buffer_.resize(kChunk);
                held_ = file_->ReadAt(at_, buffer_.data(), kChunk);
                if (held_ == 0) break;  // the file is shorter
            }
            const auto n = static_cast<size_t>(std::min<int64_t>(count, heldAt_ + held_ - at_));
            if (std::memcmp(bytes, buffer_.data() + (at_ - heldAt_), n) != 0) break;
            bytes += n;
            count -= n;
            at_ += static_cast<int64_t>(n);
        }
        if (count > 0) {
            differs_ = true;
            at_ += static_cast<int64_t>(count);
        }
    }

    std::unique_ptr<ArchiveFile> file_;
    std::vector<uint8_t>& buffer_;
    std::string failure_;
    bool differs_ = false;
    int64_t at_ = 0;      // bytes given so far
    int64_t heldAt_ = 0;  // the file's bytes [heldAt_, heldAt_ + held_) are in buffer_
    uint32_t held_ = 0;
};

// New stored bytes into memory while the shared allowance lasts; beyond it
// only their size is kept.
class HeldBytes : public ByteSink {
public:
    HeldBytes(std::string& into, HeldAllowance& held) : into_(into), held_(held) {}

    bool Write(const uint8_t* bytes, size_t count) override {
        const auto n = static_cast<int64_t>(count);
        size += n;
        if (!holding) return true;
        if (!held_.Take(n)) {
            held_.Give(static_cast<int64_t>(into_.size()));
            into_.clear();
            into_.shrink_to_fit();
            holding = false;
            return true;
        }
        into_.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    }

    int64_t size = 0;
    bool holding = true;

private:
    std::string& into_;
    HeldAllowance& held_;
};

bool BeginsAsGzip(const std::vector<uint8_t>& start) {
    return GzipHeaderLength(start.data(), start.size()).has_value();
}

// The file's first bytes, as many as a gzip header takes at most in practice.
std::vector<uint8_t> FileStart(const std::string& path) {
    std::vector<uint8_t> start(4096);
    try {
        start.resize(
            ArchiveFile(path).ReadAt(0, start.data(), static_cast<uint32_t>(start.size())));
    } catch (const IoError&) {
        start.clear();  // its reading is reported where it is packed
    }
    return start;
}

}  // namespace

bool MakeNewStored(const NewStored& how, const std::string& filePath, HeldAllowance& held,
                   NewBytes& made, std::string& why) {
    HeldBytes blob(made.blob, held);
    const bool ok = WriteNewStored(how, filePath, blob, why);
    if (!ok || !blob.holding) {
        if (blob.holding) held.Give(static_cast<int64_t>(made.blob.size()));
        made.blob = {};
    }
    made.held = ok && blob.holding;
    made.size = blob.size;
    return ok;
}

TreeHint HintOf(const NewStored& how, bool gzip, const std::string& filePath) {
    const bool packs = !how.gzipHeader.empty();
    if (!packs && !gzip) return TreeHint::None;
    const bool isGzip = BeginsAsGzip(FileStart(filePath));
    if (packs) return isGzip ? TreeHint::AlreadyGzip : TreeHint::None;
    return isGzip ? TreeHint::None : TreeHint::NotGzip;
}

PackWorker::PackWorker(const ArchiveFile& base, HeldAllowance& held, InflationRooms* rooms)
    : base_(base), held_(held), decoder_(base, StopIfInterrupted, rooms) {}

void PackWorker::Examine(PackJob& job) {
    FileComparison comparison(fileBytes_);
    ContentOutcome outcome = ContentOutcome::NotGzip;
    if (job.content.inflate) {
        comparison.Start(job.plainFile);
        outcome = decoder_.Decode(job.content, comparison, job.stored);
        job.inflates = outcome == ContentOutcome::Done;
    }
    // Where it does not inflate, extract keeps its stored bytes under the target's own name.
    if (!job.inflates && outcome != ContentOutcome::ArchiveEnded &&
        outcome != ContentOutcome::SinkFailed) {
        comparison.Start(job.storedFile);
        outcome = decoder_.Decode(job.content.AsStored(), comparison, job.stored);
    }
    const TreeFile* file = job.inflates ? job.plainFile : job.storedFile;
    if (outcome == ContentOutcome::ArchiveEnded) {
        job.found = PackJob::Found::ArchiveEnded;
        return;
    }
    if (!comparison.Failure().empty()) {
        job.found = PackJob::Found::Failed;
        job.failure = comparison.Failure();
        return;
    }
    if (!file) return;
    if (comparison.Same()) {
        job.found = PackJob::Found::Same;
        return;
    }
    std::string why;
    if (!NewStoredOf(job, job.how, why) ||
        !MakeNewStored(job.how, file->path, held_, job.made, why)) {
        job.found = PackJob::Found::Failed;
        job.failure = why;
        return;
    }
    job.found = PackJob::Found::Differs;
    // Where the tree keeps this entry's gzip data as it is stored, it should
    // still be gzip data.
    const bool keptAsGzip = !job.inflates && !job.content.inflate &&
                            EntryTypeFacts(EntryTypeOf(job.entry->name)).storedAsGzip &&
                            BeginsAsGzip(ContentStart(job));
    job.hint = HintOf(job.how, keptAsGzip, file->path);
}

std::vector<uint8_t> PackWorker::ContentStart(const PackJob& job) {
    const DataRange& range = job.content.range;
    const auto length = static_cast<size_t>(std::min(range.Length(), kHeaderLookahead));
    if (job.content.HeldWhole()) {
        const std::span<const uint8_t> stored = job.stored.Bytes();
        return {stored.begin(),
                stored.begin() + static_cast<long>(std::min(length, stored.size()))};
    }
    std::vector<uint8_t> start(length);
    start.resize(base_.ReadAt(range.offset, start.data(), static_cast<uint32_t>(length)));
    return start;
}

bool PackWorker::NewStoredOf(const PackJob& job, NewStored& how, std::string& why) {
    const DataRange& stored = job.entry->stored;
    const int32_t header = EntryTypeFacts(EntryTypeOf(job.entry->name)).headerBytes;
    if (header > 0) {
        if (stored.size < header) {
            why = "not packed: its stored data is shorter than the " + std::to_string(header) +
                  "-byte header its type begins with";
            return false;
        }
        how.typeHeader.resize(static_cast<size_t>(header));
        if (base_.ReadAt(stored.offset, how.typeHeader.data(), static_cast<uint32_t>(header)) !=
            static_cast<uint32_t>(header)) {
            why = "the archive ends inside its data";
            return false;
        }
    }
    if (!job.inflates) return true;
    // The member keeps the header of the one it replaces.
    const std::vector<uint8_t> start = ContentStart(job);
    const auto length = GzipHeaderLength(start.data(), start.size());
    how.gzipHeader = length ? std::string(start.begin(), start.begin() + static_cast<long>(*length))
                            : PlainGzipHeader();
    return true;
}

bool WriteNewStored(const NewStored& how, const std::string& filePath, ByteSink& sink,
                    std::string& why) {
    why.clear();
    if (!how.typeHeader.empty() &&
        !sink.Write(reinterpret_cast<const uint8_t*>(how.typeHeader.data()), how.typeHeader.size()))
        return false;
    std::unique_ptr<GzipEncoder> encoder;
    if (!how.gzipHeader.empty()) encoder = std::make_unique<GzipEncoder>(how.gzipHeader, sink);
    try {
        const ArchiveFile file(filePath);
        std::vector<uint8_t> buffer(kChunk);
        for (int64_t at = 0;;) {
            StopIfInterrupted();
            const uint32_t got = file.ReadAt(at, buffer.data(), kChunk);
            if (got == 0) break;
            at += got;
            if (!(encoder ? encoder->Push(buffer.data(), got) : sink.Write(buffer.data(), got)))
                return false;
        }
    } catch (const IoError& e) {
        why = "cannot read " + ShownAsTyped(e.Path()) + ": " + e.Reason();
        return false;
    }
    return !encoder || encoder->Finish();
}
