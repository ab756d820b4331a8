// Inflates gzip data pushed in pieces of any size, the way gzip reads a .gz
// file: every member one after another, bytes after the last member that do
// not begin another one ignored, each member's CRC-32 and length checked.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/ByteSink.h"

// Where the inflated bytes go; false stops the inflation.
using InflateSink = ByteSink;

enum class InflateResult {
    Inflating,     // so far so good: push more, or finish
    Decompressed,  // finished: every member inflated
    NotGzip,       // the data does not begin with a gzip member
    Damaged,       // truncated, corrupt, or failing its CRC or length check
    SinkFailed,    // the sink refused bytes
};

class GzipInflater {
public:
    GzipInflater();
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // Ready for another stream; the memory is kept.
    void Reset();
    // The next piece of the stream. Returns Inflating while all is well,
    // else the outcome, after which further pieces are ignored. On damage,
    // what inflated before it was found has gone to the sink.
    InflateResult Push(const uint8_t* bytes, size_t count, InflateSink& sink);
    // The stream has ended: its outcome.
    InflateResult Finish();
    // After Damaged: a member inflated to its end and only its trailer's
    // CRC-32 or length disagreed, so the sink has every byte of that member.
    bool OnlyItsCheckFailed() const { return checkFailed_; }

private:
    enum class State { Magic, Member, BetweenMembers, Done, Failed };

    InflateResult Inflate(const uint8_t* bytes, size_t count, InflateSink& sink, size_t& consumed);
    InflateResult Fail(InflateResult result);

    z_stream stream_{};
    bool ready_ = false;
    State state_ = State::Magic;
    InflateResult failure_ = InflateResult::Inflating;
    bool checkFailed_ = false;
    uint8_t lookahead_[2] = {};  // the first bytes of a member, until two have come
    size_t lookaheadCount_ = 0;
    std::vector<uint8_t> output_;
};
