#include "gzip/GzipStream.h"

#include <cstring>

namespace {

constexpr size_t kOutputChunk = 256 * 1024;
// zlib's window bits for a gzip wrapper only: raw deflate or zlib data is not gzip.
constexpr int kGzipOnlyWindowBits = 15 + 16;

bool IsMagic(const uint8_t* two) {
    return two[0] == 0x1F && two[1] == 0x8B;
}

// zlib's words for a member whose data inflated to its end but whose
// trailer disagrees: the only sign it gives of that (both are Z_DATA_ERROR).
bool IsTrailerCheck(const char* message) {
    return message && (std::strcmp(message, "incorrect data check") == 0 ||
                       std::strcmp(message, "incorrect length check") == 0);
}

}  // namespace

GzipInflater::GzipInflater() {
    ready_ = inflateInit2(&stream_, kGzipOnlyWindowBits) == Z_OK;
}

GzipInflater::~GzipInflater() {
    if (ready_) inflateEnd(&stream_);
}

void GzipInflater::Reset() {
    if (ready_) inflateReset(&stream_);
    state_ = State::Magic;
    failure_ = InflateResult::Inflating;
    checkFailed_ = false;
    lookaheadCount_ = 0;
}

InflateResult GzipInflater::Fail(InflateResult result) {
    state_ = State::Failed;
    failure_ = result;
    return result;
}

// Feeds bytes to the member being inflated until they are used up or the
// member ends; consumed says how many it took.
InflateResult GzipInflater::Inflate(const uint8_t* bytes, size_t count, InflateSink& sink,
                                    size_t& consumed) {
    // Taken at the first use: a thread's inflater that never runs holds none.
    if (output_.empty()) output_.resize(kOutputChunk);
    stream_.next_in = const_cast<Bytef*>(bytes);
    stream_.avail_in = static_cast<uInt>(count);
    for (;;) {
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<uInt>(output_.size());
        const int status = inflate(&stream_, Z_NO_FLUSH);
        // What inflated before damage was found goes out too (a failed
        // checksum is found after the last byte), as gzip -dc writes it.
        const size_t produced = output_.size() - stream_.avail_out;
        if (produced > 0 && !sink.Write(output_.data(), produced))
            return Fail(InflateResult::SinkFailed);
        // Z_BUF_ERROR with room for output: every byte offered is used and the
        // member goes on in the next piece. Anything else is corrupt data.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            checkFailed_ = status == Z_DATA_ERROR && IsTrailerCheck(stream_.msg);
            return Fail(InflateResult::Damaged);
        }
        if (status == Z_STREAM_END) {
            state_ = State::BetweenMembers;
            break;
        }
        if (status == Z_BUF_ERROR || (stream_.avail_in == 0 && stream_.avail_out != 0)) break;
    }
    consumed = count - stream_.avail_in;
    return InflateResult::Inflating;
}

InflateResult GzipInflater::Push(const uint8_t* bytes, size_t count, InflateSink& sink) {
    if (!ready_) return Fail(InflateResult::Damaged);
    while (count > 0) {
        switch (state_) {
            case State::Failed:
                return failure_;
            case State::Done:
                return InflateResult::Inflating;  // what follows the last member is ignored
            case State::Magic:
            case State::BetweenMembers: {
                // Two bytes decide whether a member begins here.
                while (lookaheadCount_ < 2 && count > 0) {
                    lookahead_[lookaheadCount_++] = *bytes++;
                    --count;
                }
                if (lookaheadCount_ < 2) return InflateResult::Inflating;
                if (!IsMagic(lookahead_)) {
                    if (state_ == State::Magic) return Fail(InflateResult::NotGzip);
                    state_ = State::Done;
                    return InflateResult::Inflating;
                }
                if (state_ == State::BetweenMembers) inflateReset(&stream_);
                state_ = State::Member;
                lookaheadCount_ = 0;
                size_t used = 0;
                if (Inflate(lookahead_, 2, sink, used) != InflateResult::Inflating) return failure_;
                break;
            }
            case State::Member: {
                size_t used = 0;
                if (Inflate(bytes, count, sink, used) != InflateResult::Inflating) return failure_;
                // zlib takes every byte offered unless the member ends; taking none is corruption.
                if (used == 0 && state_ == State::Member) return Fail(InflateResult::Damaged);
                bytes += used;
                count -= used;
                break;
            }
        }
    }
    return state_ == State::Failed ? failure_ : InflateResult::Inflating;
}

InflateResult GzipInflater::Finish() {
    switch (state_) {
        case State::Failed:
            return failure_;
        case State::Magic:  // fewer than two bytes: no member at all
            return Fail(InflateResult::NotGzip);
        case State::Member:  // the data ended inside a member
            return Fail(InflateResult::Damaged);
        case State::BetweenMembers:
        case State::Done:
            break;
    }
    return InflateResult::Decompressed;
}
