#include "gzip/WholeInflater.h"

#include <algorithm>

#ifdef H4RX_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

constexpr size_t kGzipTrailer = 8;    // CRC-32 and length, little-endian
constexpr size_t kGzipSmallest = 18;  // header, an empty block, trailer
// Rooms are made in steps of this, so that a room fits entries of about its size.
constexpr size_t kRoomStep = 256u << 10;

}  // namespace

InflationRooms::Lease::Lease(Lease&& other) noexcept
    : rooms_(other.rooms_), bytes_(std::move(other.bytes_)), size_(other.size_) {
    other.rooms_ = nullptr;
}

InflationRooms::Lease::~Lease() {
    if (rooms_ && bytes_) rooms_->Give(std::move(bytes_), size_);
}

InflationRooms::Lease InflationRooms::Take(size_t size) {
    Lease lease;
    const size_t rounded = (size + kRoomStep - 1) / kRoomStep * kRoomStep;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto fits = free_.lower_bound(size);
        if (fits != free_.end()) {
            lease.size_ = fits->first;
            lease.bytes_ = std::move(fits->second);
            free_.erase(fits);
        } else if (rounded <= limit_ - std::min(total_, limit_)) {
            total_ += rounded;
            lease.size_ = rounded;
        } else {
            return lease;
        }
    }
    if (!lease.bytes_) lease.bytes_ = std::make_unique_for_overwrite<uint8_t[]>(lease.size_);
    lease.rooms_ = this;
    return lease;
}

void InflationRooms::Give(std::unique_ptr<uint8_t[]> bytes, size_t size) {
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.emplace(size, std::move(bytes));
}

WholeInflater::WholeInflater(InflationRooms* shared) : shared_(shared) {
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
        // Room for one byte more than promised, so that a member that
        // inflates to more is told apart from one that fits exactly.
        const size_t roomSize = promised + 1;
        // Larger rooms than a thread keeps come from the run's rooms, where
        // it has them; when none is left there, the entry is streamed.
        const bool fromTheRun = shared_ && roomSize > kKeptOutput;
        const InflationRooms::Lease lease = fromTheRun && promised <= kWholeLimit
                                                ? shared_->Take(roomSize)
                                                : InflationRooms::Lease();
        uint8_t* room = nullptr;
        if (promised <= kWholeLimit) room = fromTheRun ? lease.Bytes() : OutputRoom(roomSize);
        if (room) {
            size_t in = 0, out = 0;
            const libdeflate_result result =
                libdeflate_gzip_decompress_ex(oneCall_, data, size, room, roomSize, &in, &out);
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
