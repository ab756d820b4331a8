// An entry's stored bytes, read from the archive in large chunks and handed
// on. Entries mostly follow one another in the archive and are small: one
// read serves many of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/DataRange.h"

class EntryReader {
public:
    // beforeEachRead runs before every read of the archive: a caller that
    // can be interrupted stops there by raising its own exception.
    // The chunk's memory is taken at the first read: a reader that is handed
    // every entry whole (a worker) holds none.
    explicit EntryReader(uint32_t chunkSize = 1 << 20, std::function<void()> beforeEachRead = {})
        : chunkSize_(chunkSize), beforeEachRead_(std::move(beforeEachRead)) {}

    enum class Outcome {
        Read,     // every byte handed on
        Refused,  // take refused a chunk
        Ended,    // the archive ended early: it shrank since its size was taken
    };

    // Hands the range's bytes to take, chunk by chunk. The range must lie
    // inside the file (DataRange::InsideFile); an empty one hands on nothing.
    // Raises IoError when the archive cannot be read.
    Outcome Read(const ArchiveFile& file, const DataRange& range,
                 const std::function<bool(const uint8_t*, size_t)>& take);

    // The range's bytes, all of them into into (replaced).
    Outcome ReadWhole(const ArchiveFile& file, const DataRange& range, std::vector<uint8_t>& into);

private:
    uint32_t chunkSize_;
    std::vector<uint8_t> buffer_;
    std::function<void()> beforeEachRead_;
    int64_t start_ = 0;  // the archive's bytes [start_, start_ + held_) are in buffer_
    uint32_t held_ = 0;
};
