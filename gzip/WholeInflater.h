// Inflates the gzip data of one entry held whole in memory. Where the system
// has libdeflate (the native command line), a single-member stream whose
// trailer's length fits the limit is inflated in one call, its CRC-32 and
// length checked; anything else (a larger or multi-member stream, bytes
// after it, damage) goes through the streaming inflater, which has the last
// word. So both ways give exactly what the streaming inflater gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gzip/GzipStream.h"

struct libdeflate_decompressor;

class WholeInflater {
public:
    // Streams whose trailer promises more than this are inflated in pieces,
    // so that memory stays flat in the size of the data.
    static constexpr size_t kWholeLimit = 16u << 20;

    WholeInflater();
    ~WholeInflater();
    WholeInflater(const WholeInflater&) = delete;
    WholeInflater& operator=(const WholeInflater&) = delete;

    // Inflates data[0, size) into sink: Decompressed, or how it failed. The
    // sink sees bytes only from the way that has the last word.
    InflateResult Inflate(const uint8_t* data, size_t size, InflateSink& sink);
    // After Damaged: see GzipInflater (which has the last word on damage).
    bool OnlyItsCheckFailed() const { return streaming_.OnlyItsCheckFailed(); }

private:
    // The room one call inflates into: up to this size it is kept for the
    // next entry; a larger one is taken for its entry and let go after it, so
    // that each of many threads holds little between entries.
    static constexpr size_t kKeptOutput = 1u << 20;
    uint8_t* OutputRoom(size_t size);  // not cleared
    void LetGoOfLargeOutput();

    GzipInflater streaming_;
    libdeflate_decompressor* oneCall_ = nullptr;
    std::unique_ptr<uint8_t[]> output_;
    size_t outputSize_ = 0;
};
