// Inflates the gzip data of one entry held whole in memory. Where the system
// has libdeflate (the native command line), a single-member stream whose
// trailer's length fits the limit is inflated in one call, its CRC-32 and
// length checked; anything else (a larger or multi-member stream, bytes
// after it, damage) goes through the streaming inflater, which has the last
// word. So both ways give exactly what the streaming inflater gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "gzip/GzipStream.h"

struct libdeflate_decompressor;

// The rooms that the whole-entry inflaters of one run (one a thread) inflate
// larger entries into, shared: a room given back goes to the next entry that
// fits it, so that the run holds as many rooms as entries inflate at once,
// never more than its limit, instead of one a thread (glibc keeps a block
// freed by a thread in that thread's arena for the thread's next use). An
// entry that finds no room within the limit streams.
class InflationRooms {
public:
    static constexpr size_t kRunLimit = 64u << 20;
    explicit InflationRooms(size_t limit = kRunLimit) : limit_(limit) {}
    InflationRooms(const InflationRooms&) = delete;
    InflationRooms& operator=(const InflationRooms&) = delete;

    // A room taken, given back when the lease ends; none (Bytes() null)
    // when the rooms in use and free already reach the limit.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        uint8_t* Bytes() const { return bytes_.get(); }

    private:
        friend class InflationRooms;
        InflationRooms* rooms_ = nullptr;
        std::unique_ptr<uint8_t[]> bytes_;
        size_t size_ = 0;
    };
    // A room of at least size bytes.
    Lease Take(size_t size);

private:
    void Give(std::unique_ptr<uint8_t[]> bytes, size_t size);

    const size_t limit_;
    std::mutex mutex_;
    std::multimap<size_t, std::unique_ptr<uint8_t[]>> free_;  // by size
    size_t total_ = 0;                                        // in use and free
};

class WholeInflater {
public:
    // Streams whose trailer promises more than this are inflated in pieces,
    // so that memory stays flat in the size of the data.
    static constexpr size_t kWholeLimit = 16u << 20;

    // shared: the run's rooms for entries larger than a thread keeps a room
    // for; without them, a larger room is taken for its entry and let go.
    explicit WholeInflater(InflationRooms* shared = nullptr);
    ~WholeInflater();
    WholeInflater(const WholeInflater&) = delete;
    WholeInflater& operator=(const WholeInflater&) = delete;

    // Inflates data[0, size) into sink: Decompressed, or how it failed. The
    // sink sees bytes only from the way that has the last word.
    InflateResult Inflate(const uint8_t* data, size_t size, InflateSink& sink);
    // After Damaged: see GzipInflater (which has the last word on damage).
    bool OnlyItsCheckFailed() const { return streaming_.OnlyItsCheckFailed(); }

private:
    // The room one call inflates into: up to this size the thread keeps it
    // for its next entry, so that small entries take no lock and no new
    // memory; larger ones come from the run's rooms.
    static constexpr size_t kKeptOutput = 256u << 10;
    uint8_t* OutputRoom(size_t size);  // not cleared
    void LetGoOfLargeOutput();

    InflationRooms* const shared_;
    GzipInflater streaming_;
    libdeflate_decompressor* oneCall_ = nullptr;
    std::unique_ptr<uint8_t[]> output_;
    size_t outputSize_ = 0;
};
