// An entry's stored bytes, read from the archive in large chunks and handed
// on. Entries mostly follow one another in the archive and are small: one
// read serves many of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/DataRange.h"

// An entry's stored bytes as an EntryReader shares them: a part of one of its
// chunks, which the entries read with it share, or bytes of their own where
// the entry runs across chunks. Holds what it views until it is let go.
class SharedStored {
public:
    SharedStored() = default;
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }
    size_t Size() const { return size_; }
    void LetGo() { *this = SharedStored(); }

private:
    friend class EntryReader;
    std::shared_ptr<const std::vector<uint8_t>> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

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

    // The range's bytes without copying them where they lie inside one
    // chunk: the chunk is shared, and a chunk still held by an entry is not
    // read into again (the next read takes another one). For entries that
    // travel to other threads.
    Outcome Share(const ArchiveFile& file, const DataRange& range, SharedStored& into);

private:
    static constexpr size_t kSpareChunks = 16;

    // Makes sure the chunk holding pos is read, for an entry of remaining
    // bytes from pos on; false when the archive ended there.
    bool Hold(const ArchiveFile& file, int64_t pos, int64_t remaining);

    uint32_t chunkSize_;
    // The chunk being read from; shared with the entries handed out of it.
    std::shared_ptr<std::vector<uint8_t>> buffer_;
    // Chunks let go of by every entry, for the next reads (a few at most).
    std::vector<std::shared_ptr<std::vector<uint8_t>>> spare_;
    std::function<void()> beforeEachRead_;
    int64_t start_ = 0;  // the archive's bytes [start_, start_ + held_) are in buffer_
    uint32_t held_ = 0;
};
