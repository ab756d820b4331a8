// An entry's bytes, read from the archive in large chunks and handed on.
// Entries mostly follow one another in the archive and are small: one read
// serves many of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "archive/ArchiveFile.h"

// The range holds no bytes (a size of 0 or less gives an empty file, as in
// the window), or lies wholly inside the file.
bool DataInside(int64_t fileSize, int32_t offset, int32_t size);

class EntryReader {
public:
    // The buffer is taken at the first read: a worker that never reads (its
    // entries come whole) holds none.
    explicit EntryReader(uint32_t chunkSize = 1 << 20) : chunkSize_(chunkSize) {}

    enum class Outcome {
        Read,     // every byte handed on
        Refused,  // take refused a chunk
        Ended,    // the archive ended early: it shrank since its size was taken
    };

    // Hands the bytes [offset, offset + size) to take, chunk by chunk. The
    // range must lie inside the file (DataInside). Stops with Interruption
    // after a Ctrl-C; raises IoError when the archive cannot be read.
    Outcome Read(const ArchiveFile& file, int32_t offset, int32_t size,
                 const std::function<bool(const uint8_t*, size_t)>& take);

    // The bytes of the range, all of them into into (replaced).
    Outcome ReadWhole(const ArchiveFile& file, int32_t offset, int32_t size,
                      std::vector<uint8_t>& into);

private:
    uint32_t chunkSize_;
    std::vector<uint8_t> buffer_;
    int64_t start_ = 0;  // the archive's bytes [start_, start_ + held_) are in buffer_
    uint32_t held_ = 0;
};
