// An entry's content, as every command takes it: the bytes of its stored
// range less the header its type carries, inflated where its type is stored
// as gzip and the caller unpacks. Which bytes, whether they are inflated, and
// whether they are inflated whole in one call or streamed in pieces is decided
// here and nowhere else; cat, test, extract, diff and pack only say where the
// content goes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/DataRange.h"
#include "archive/EntryReader.h"
#include "archive/IndexWalk.h"
#include "gzip/GzipStream.h"
#include "gzip/WholeInflater.h"

struct ContentPlan {
    DataRange range;       // the stored bytes the content comes from
    bool inflate = false;  // they are gzip data to inflate

    // Small enough to travel whole: read in one piece (on the reading thread
    // of a run that hands entries to workers) and inflated in one call.
    // Larger ones are read and inflated in pieces, so that memory stays flat.
    bool HeldWhole() const {
        return range.Length() <= static_cast<int64_t>(WholeInflater::kWholeLimit);
    }
    // The same bytes, not inflated: what stays of an entry whose data does not inflate.
    ContentPlan AsStored() const { return {range, false}; }
};

// The content of an entry; unpack: inflate what its type stores as gzip.
ContentPlan ContentOf(const IndexEntry& entry, bool unpack);

enum class ContentOutcome {
    Done,          // every byte of the content went to the sink
    ArchiveEnded,  // the archive ended inside the range: it shrank since it was opened
    NotGzip,       // to be inflated, but no gzip data: nothing went to the sink
    Damaged,       // gzip data cut short, corrupt or failing a checksum: the sink
                   // has what inflated before the damage was found
    SinkFailed,    // the sink refused bytes
};

// Decodes contents into sinks. One per thread: it keeps its inflaters and its
// read buffer.
class ContentDecoder {
public:
    // beforeEachRead: see EntryReader. rooms: the run's rooms to inflate
    // larger entries into, shared by its decoders (see InflationRooms); a
    // run of one thread needs none.
    explicit ContentDecoder(const ArchiveFile& archive, std::function<void()> beforeEachRead = {},
                            InflationRooms* rooms = nullptr)
        : archive_(archive), reader_(1 << 20, std::move(beforeEachRead)), whole_(rooms) {}

    // The content into sink. The plan's range must lie inside the archive
    // (DataRange::InsideFile). held: the range's stored bytes, where the
    // caller read them already (HeldWhole); otherwise they are read here.
    ContentOutcome Decode(const ContentPlan& plan, InflateSink& sink,
                          const std::span<const uint8_t>* held = nullptr);
    // The same for a job of a run: its stored bytes, as the run's reader
    // shared them (EntryReader::Share), where the plan holds it whole; read
    // here otherwise.
    ContentOutcome Decode(const ContentPlan& plan, InflateSink& sink, const SharedStored& stored);
    // After Damaged: the data inflated to its end and failed only its
    // checksum (CRC-32 or length), so every byte of it went to the sink.
    bool OnlyItsChecksumFailed() const { return checksumOnly_; }

private:
    ContentOutcome FromHeld(const ContentPlan& plan, InflateSink& sink,
                            std::span<const uint8_t> stored);

    const ArchiveFile& archive_;
    EntryReader reader_;
    WholeInflater whole_;
    GzipInflater streaming_;
    std::vector<uint8_t> held_;  // a whole range read here
    bool checksumOnly_ = false;
};
