#include "gzip/WholeInflater.h"

#ifdef H4RX_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

constexpr size_t kGzipTrailer = 8;    // CRC-32 and length, little-endian
constexpr size_t kGzipSmallest = 18;  // header, an empty block, trailer

}  // namespace

WholeInflater::WholeInflater() {
#ifdef H4RX_HAVE_LIBDEFLATE
    oneCall_ = libdeflate_alloc_decompressor();
#endif
}

WholeInflater::~WholeInflater() {
#ifdef H4RX_HAVE_LIBDEFLATE
    if (oneCall_) libdeflate_free_decompressor(oneCall_);
#endif
}

uint8_t* WholeInflater::OutputRoom(size_t size) {
    if (size > outputSize_) {
        output_ = std::make_unique_for_overwrite<uint8_t[]>(size);
        outputSize_ = size;
    }
    return output_.get();
}

void WholeInflater::LetGoOfLargeOutput() {
    if (outputSize_ <= kKeptOutput) return;
    output_.reset();
    outputSize_ = 0;
}

InflateResult WholeInflater::Inflate(const uint8_t* data, size_t size, InflateSink& sink) {
#ifdef H4RX_HAVE_LIBDEFLATE
    if (oneCall_ && size >= kGzipSmallest && data[0] == 0x1F && data[1] == 0x8B) {
        // The last member's length, modulo 2^32: for a single member, all of it.
        const uint8_t* trailer = data + size - kGzipTrailer;
        const size_t promised = static_cast<size_t>(trailer[4]) | size_t{trailer[5]} << 8 |
                                size_t{trailer[6]} << 16 | size_t{trailer[7]} << 24;
        if (promised <= kWholeLimit) {
            size_t in = 0, out = 0;
            // Room for one byte more than promised, so that a member that
            // inflates to more is told apart from one that fits exactly.
            uint8_t* const room = OutputRoom(promised + 1);
            const libdeflate_result result =
                libdeflate_gzip_decompress_ex(oneCall_, data, size, room, promised + 1, &in, &out);
            const bool whole = result == LIBDEFLATE_SUCCESS && in == size && out == promised;
            const bool written = whole && (out == 0 || sink.Write(room, out));
            LetGoOfLargeOutput();
            if (whole) return written ? InflateResult::Decompressed : InflateResult::SinkFailed;
        }
    }
#endif
    streaming_.Reset();
    const InflateResult pushed = streaming_.Push(data, size, sink);
    return pushed != InflateResult::Inflating ? pushed : streaming_.Finish();
}
