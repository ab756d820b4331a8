// Streams the members of a gzip file through the inflater into a scratch file
// beside the target, then puts the scratch file in the target's place.
#include "GzipFile.h"

#include <windows.h>

#include <vector>

#include "GzipStream.h"
#include "ScopedHandle.h"

namespace {

constexpr DWORD kChunkSize = 64 * 1024;

// The output under a scratch name in the target's folder, so that the final
// move is a rename on one volume; erased unless committed.
class PendingOutput : public InflateSink {
public:
    explicit PendingOutput(const std::string& target) : target_(target) {
        const size_t separator = target.find_last_of("\\/");
        const std::string folder =
            separator == std::string::npos ? std::string(".") : target.substr(0, separator + 1);
        char scratch[MAX_PATH];
        if (GetTempFileNameA(folder.c_str(), "gzw", 0, scratch) == 0) return;
        scratch_ = scratch;
        file_.Reset(CreateFileA(scratch, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    ~PendingOutput() override {
        file_.Reset();
        if (!scratch_.empty() && !committed_) DeleteFileA(scratch_.c_str());
    }
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    bool IsOpen() const { return file_.IsValid(); }

    bool Write(const uint8_t* bytes, size_t count) override {
        while (count > 0) {
            DWORD written = 0;
            if (!WriteFile(file_.Get(), bytes, static_cast<DWORD>(count), &written, nullptr) ||
                written == 0)
                return false;
            bytes += written;
            count -= written;
        }
        return true;
    }

    bool Commit() {
        file_.Reset();
        committed_ = MoveFileExA(scratch_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
        return committed_;
    }

private:
    std::string target_;
    std::string scratch_;
    ScopedHandle file_;
    bool committed_ = false;
};

GzipOutcome OutcomeOf(InflateResult result) {
    switch (result) {
        case InflateResult::kInflating:
        case InflateResult::kDecompressed:
            return GzipOutcome::kDecompressed;
        case InflateResult::kNotGzip:
            return GzipOutcome::kNotGzip;
        case InflateResult::kDamaged:
            return GzipOutcome::kDamaged;
        case InflateResult::kSinkFailed:
            break;
    }
    return GzipOutcome::kCannotWrite;
}

GzipOutcome InflateFile(HANDLE in, PendingOutput& output) {
    GzipInflater inflater;
    std::vector<uint8_t> chunk(kChunkSize);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, chunk.data(), kChunkSize, &got, nullptr)) return GzipOutcome::kCannotRead;
        if (got == 0) break;
        const InflateResult result = inflater.Push(chunk.data(), got, output);
        if (result != InflateResult::kInflating) return OutcomeOf(result);
    }
    return OutcomeOf(inflater.Finish());
}

}  // namespace

GzipOutcome DecompressGzipFile(const std::string& source, const std::string& target) {
    const ScopedHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.IsValid()) return GzipOutcome::kCannotRead;
    PendingOutput output(target);
    if (!output.IsOpen()) return GzipOutcome::kCannotWrite;
    const GzipOutcome outcome = InflateFile(in.Get(), output);
    if (outcome != GzipOutcome::kDecompressed) return outcome;
    return output.Commit() ? outcome : GzipOutcome::kCannotWrite;
}
