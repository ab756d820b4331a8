// Streams the members of a gzip file through zlib into a scratch file beside
// the target, then puts the scratch file in the target's place.
#include "GzipFile.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "ScopedHandle.h"

namespace {

constexpr DWORD kChunkSize = 64 * 1024;
// zlib's window bits for a gzip wrapper only: raw deflate or zlib data is not gzip.
constexpr int kGzipOnlyWindowBits = 15 + 16;

// A chunk of the input file that can be topped up so that at least a few
// bytes lie ahead, which the look at the next member's magic needs.
class InputBuffer {
public:
    explicit InputBuffer(HANDLE file) : file_(file), bytes_(kChunkSize) {}

    // False on a read error; fewer than count bytes ahead means the file has ended.
    bool FillTo(size_t count) {
        if (Available() >= count) return true;
        std::memmove(bytes_.data(), bytes_.data() + begin_, Available());
        end_ -= begin_;
        begin_ = 0;
        while (end_ < count) {
            DWORD got = 0;
            if (!ReadFile(file_, bytes_.data() + end_, static_cast<DWORD>(bytes_.size() - end_),
                          &got, nullptr))
                return false;
            if (got == 0) break;
            end_ += got;
        }
        return true;
    }
    size_t Available() const { return end_ - begin_; }
    Bytef* Data() { return bytes_.data() + begin_; }
    void Consume(size_t count) { begin_ += count; }
    bool StartsMember() { return Available() >= 2 && Data()[0] == 0x1F && Data()[1] == 0x8B; }

private:
    HANDLE file_;
    std::vector<Bytef> bytes_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

class Inflater {
public:
    Inflater() { ready_ = inflateInit2(&stream_, kGzipOnlyWindowBits) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool IsReady() const { return ready_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// The output under a scratch name in the target's folder, so that the final
// move is a rename on one volume; erased unless committed.
class PendingOutput {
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
    ~PendingOutput() {
        file_.Reset();
        if (!scratch_.empty() && !committed_) DeleteFileA(scratch_.c_str());
    }
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    bool IsOpen() const { return file_.IsValid(); }

    bool Write(const Bytef* bytes, size_t count) {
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

GzipOutcome InflateMembers(InputBuffer& input, PendingOutput& output) {
    if (!input.FillTo(2)) return GzipOutcome::kCannotRead;
    if (!input.StartsMember()) return GzipOutcome::kNotGzip;
    Inflater inflater;
    if (!inflater.IsReady()) return GzipOutcome::kDamaged;
    z_stream& stream = inflater.Stream();
    std::vector<Bytef> produced(kChunkSize);
    for (;;) {
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (!input.FillTo(1)) return GzipOutcome::kCannotRead;
            const size_t offered = input.Available();
            stream.next_in = input.Data();
            stream.avail_in = static_cast<uInt>(offered);
            stream.next_out = produced.data();
            stream.avail_out = static_cast<uInt>(produced.size());
            status = inflate(&stream, Z_NO_FLUSH);
            // With room for output, Z_BUF_ERROR means no progress: the file
            // ended inside the member. Any other error is corrupt data.
            if (status != Z_OK && status != Z_STREAM_END) return GzipOutcome::kDamaged;
            input.Consume(offered - stream.avail_in);
            if (!output.Write(produced.data(), produced.size() - stream.avail_out))
                return GzipOutcome::kCannotWrite;
        }
        // Like gzip, take a following member as more of the same file, and
        // ignore bytes after the last member that do not begin another one.
        if (!input.FillTo(2)) return GzipOutcome::kCannotRead;
        if (!input.StartsMember()) return GzipOutcome::kDecompressed;
        inflateReset(&stream);
    }
}

}  // namespace

GzipOutcome DecompressGzipFile(const std::string& source, const std::string& target) {
    const ScopedHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.IsValid()) return GzipOutcome::kCannotRead;
    PendingOutput output(target);
    if (!output.IsOpen()) return GzipOutcome::kCannotWrite;
    InputBuffer input(in.Get());
    const GzipOutcome outcome = InflateMembers(input, output);
    if (outcome != GzipOutcome::kDecompressed) return outcome;
    return output.Commit() ? outcome : GzipOutcome::kCannotWrite;
}
