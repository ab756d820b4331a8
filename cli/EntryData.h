// An entry's bytes, read from the archive in large chunks and handed on.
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
    explicit EntryReader(size_t chunkSize = 1 << 20) : buffer_(chunkSize) {}

    enum class Outcome {
        kRead,     // every byte handed on
        kRefused,  // take refused a chunk
        kEnded,    // the archive ended early: it shrank since its size was taken
    };

    // Hands the bytes [offset, offset + size) to take, chunk by chunk. The
    // range must lie inside the file (DataInside). Stops with Interruption
    // after a Ctrl-C; raises IoError when the archive cannot be read.
    Outcome Read(ArchiveFile& file, int32_t offset, int32_t size,
                 const std::function<bool(const uint8_t*, size_t)>& take);

private:
    std::vector<uint8_t> buffer_;
};
