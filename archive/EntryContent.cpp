/*
 * Turns an entry into a plan and the plan into content on one of two paths: a small range is held
 * in memory and handled by FromHeld, a larger one goes to the sink piece by piece as it is read.
 * Both report the same outcomes and leave in checksumOnly_ what a caller may ask after Damaged.
 */
#include "archive/EntryContent.h"

#include "archive/EntryTypes.h"

namespace {

ContentOutcome OutcomeOf(InflateResult result) {
    switch (result) {
        case InflateResult::Decompressed:
            return ContentOutcome::Done;
        case InflateResult::NotGzip:
            return ContentOutcome::NotGzip;
        case InflateResult::SinkFailed:
            return ContentOutcome::SinkFailed;
        // Every other result, Inflating included, counts as Damaged.
        default:
            return ContentOutcome::Damaged;
    }
}

}  // namespace

ContentPlan ContentOf(const IndexEntry& entry, bool unpack) {
    const EntryType& facts = EntryTypeFactsOfName(entry.name);
    return {FileRangeOf(facts, entry.stored), unpack && facts.storedAsGzip};
}

ContentOutcome ContentDecoder::FromHeld(const ContentPlan& plan, InflateSink& sink,
                                        std::span<const uint8_t> stored) {
    if (plan.inflate) {
        const InflateResult result = whole_.Inflate(stored.data(), stored.size(), sink);
        checksumOnly_ = result == InflateResult::Damaged && whole_.OnlyItsCheckFailed();
        return OutcomeOf(result);
    }
    if (!stored.empty() && !sink.Write(stored.data(), stored.size()))
        return ContentOutcome::SinkFailed;
    return ContentOutcome::Done;
}

ContentOutcome ContentDecoder::Decode(const ContentPlan& plan, InflateSink& sink,
                                      const SharedStored& stored) {
    // A larger plan ignores stored and reads the archive itself.
    if (!plan.HeldWhole()) return Decode(plan, sink);
    const std::span<const uint8_t> held = stored.Bytes();
    return Decode(plan, sink, &held);
}

ContentOutcome ContentDecoder::Decode(const ContentPlan& plan, InflateSink& sink,
                                      const std::span<const uint8_t>* held) {
    // Cleared first, since the paths that inflate nothing do not set it and would keep the
    // previous entry's answer.
    checksumOnly_ = false;
    if (held) return FromHeld(plan, sink, *held);
    if (plan.HeldWhole()) {
        if (reader_.ReadWhole(archive_, plan.range, held_) == EntryReader::Outcome::Ended)
            return ContentOutcome::ArchiveEnded;
        return FromHeld(plan, sink, held_);
    }
    if (plan.inflate) streaming_.Reset();
    InflateResult inflated = InflateResult::Inflating;
    bool sinkFailed = false;
    const EntryReader::Outcome read =
        reader_.Read(archive_, plan.range, [&](const uint8_t* bytes, size_t count) {
            if (!plan.inflate) return !(sinkFailed = !sink.Write(bytes, count));
            inflated = streaming_.Push(bytes, count, sink);
            // Returning false ends the read as Refused, which is not tested below: sinkFailed or
            // inflated holds the reason.
            return inflated == InflateResult::Inflating;
        });
    if (sinkFailed) return ContentOutcome::SinkFailed;
    if (read == EntryReader::Outcome::Ended) return ContentOutcome::ArchiveEnded;
    if (!plan.inflate) return ContentOutcome::Done;
    // All pieces were taken without a final result, so Finish gives it now that no bytes follow.
    if (inflated == InflateResult::Inflating) inflated = streaming_.Finish();
    checksumOnly_ = inflated == InflateResult::Damaged && streaming_.OnlyItsCheckFailed();
    return OutcomeOf(inflated);
}
