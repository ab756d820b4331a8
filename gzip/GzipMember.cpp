/*
 * Measures gzip headers and writes a gzip member around zlib's raw deflate data. GzipEncoder
 * writes the given header on construction, Push compresses content while updating its CRC and
 * length, and Finish, called once after the last Push, ends the deflate data and appends both
 * values. The flag ok_ carries a failure across these calls: once false, nothing more is written.
 */
#include "gzip/GzipMember.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr size_t kFixedHeader = 10;
constexpr uint8_t kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16;
constexpr uint8_t kSlowest = 2, kFastest = 4;  // the extra-flags byte's two values
constexpr int kRawDeflate = -15;               // window bits: no zlib or gzip wrapper

// The level a header's extra-flags byte claims for its deflate data.
int LevelClaimed(uint8_t extraFlags) {
    if (extraFlags == kSlowest) return 9;
    if (extraFlags == kFastest) return 1;
    return Z_DEFAULT_COMPRESSION;
}

// Low byte first, as gzip stores its numbers: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Walks the optional fields in their stored order and returns where the deflate data starts: with
// only a name "a.txt", 10 + 5 + 1 = 16. Since at never passes size, the subtractions cannot wrap.
// A header cut short gives nothing.
std::optional<size_t> GzipHeaderLength(const uint8_t* bytes, size_t size) {
    if (size < kFixedHeader || bytes[0] != 0x1F || bytes[1] != 0x8B || bytes[2] != Z_DEFLATED)
        return std::nullopt;
    const uint8_t flags = bytes[3];
    // An unknown flag may announce a field of unknown length, so the data could not be found.
    if (flags & ~(kText | kHeaderCrc | kExtra | kName | kComment)) return std::nullopt;
    size_t at = kFixedHeader;
    if (flags & kExtra) {
        if (size - at < 2) return std::nullopt;
        const size_t extra = bytes[at] | size_t{bytes[at + 1]} << 8;
        if (size - at - 2 < extra) return std::nullopt;
        at += 2 + extra;
    }
    for (const uint8_t text : {kName, kComment}) {
        if (!(flags & text)) continue;
        while (at < size && bytes[at] != 0) ++at;
        if (at == size) return std::nullopt;
        ++at;  // the terminating zero
    }
    if (flags & kHeaderCrc) {
        if (size - at < 2) return std::nullopt;
        at += 2;
    }
    return at;
}

// The length is given because the literal holds zero bytes; without it the string would end after
// three characters.
std::string PlainGzipHeader() {
    // Magic, deflate, no flags, no time, no extra flags, "unknown" system.
    return std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", kFixedHeader);
}

// zlib's state points back to its z_stream, so this must stay at one address while in use.
struct GzipEncoder::Stream {
    z_stream z{};
    bool ready = false;
    std::vector<uint8_t> output = std::vector<uint8_t>(1 << 16);
};

GzipEncoder::GzipEncoder(const std::string& header, ByteSink& out)
    : stream_(std::make_unique<Stream>()), out_(out), crc_(crc32(0, nullptr, 0)) {
    const int level =
        header.size() > 8 ? LevelClaimed(static_cast<uint8_t>(header[8])) : Z_DEFAULT_COMPRESSION;
    stream_->ready =
        deflateInit2(&stream_->z, level, Z_DEFLATED, kRawDeflate, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    // A failed deflateInit2 writes no header either.
    ok_ = stream_->ready &&
          out_.Write(reinterpret_cast<const uint8_t*>(header.data()), header.size());
}

GzipEncoder::~GzipEncoder() {
    if (stream_->ready) deflateEnd(&stream_->z);
}

bool GzipEncoder::Deflate(const uint8_t* bytes, size_t count, int flush) {
    z_stream& z = stream_->z;
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = static_cast<uInt>(count);
    for (;;) {
        z.next_out = stream_->output.data();
        z.avail_out = static_cast<uInt>(stream_->output.size());
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) return false;
        const size_t produced = stream_->output.size() - z.avail_out;
        if (produced > 0 && !out_.Write(stream_->output.data(), produced)) return false;
        // Without a finish, room left in the buffer means that all input was taken; a full buffer
        // may hide more output. A finish must run until zlib reports the stream's end.
        if (flush == Z_FINISH ? status == Z_STREAM_END : z.avail_out != 0) return true;
    }
}

bool GzipEncoder::Push(const uint8_t* bytes, size_t count) {
    // zlib counts in 32 bits: large pieces go in slices.
    while (ok_ && count > 0) {
        const size_t slice = count < (1u << 30) ? count : (1u << 30);
        crc_ = crc32(crc_, bytes, static_cast<uInt>(slice));
        // The trailer keeps the length modulo 2^32: 5 GiB of content is recorded as 1 GiB.
        length_ += static_cast<uint32_t>(slice);
        ok_ = Deflate(bytes, slice, Z_NO_FLUSH);
        bytes += slice;
        count -= slice;
    }
    return ok_;
}

bool GzipEncoder::Finish() {
    // Empty content still needs this call: it produces the closing deflate block.
    if (!ok_ || !Deflate(nullptr, 0, Z_FINISH)) return ok_ = false;
    std::string trailer;
    PutU32(trailer, crc_);
    PutU32(trailer, length_);
    return ok_ = out_.Write(reinterpret_cast<const uint8_t*>(trailer.data()), trailer.size());
}
