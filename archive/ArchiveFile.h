// An archive opened for reading as a value of its own, with no file slot or
// shared buffer: what the command line reads the index and the entries through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/IndexWalk.h"
#include "files/OsFile.h"

class ArchiveFile {
public:
    // Opens an existing file for reading; raises IoError when it cannot, or
    // when it cannot be read at any position (a pipe).
    explicit ArchiveFile(const std::string& path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    const std::string& Path() const { return path_; }
    int64_t Size() const { return size_; }
    // Reads up to count bytes at pos into into; returns how many arrived
    // (fewer only at the end of the file). Raises IoError. Several threads
    // may read at once.
    uint32_t ReadAt(int64_t pos, void* into, uint32_t count) const;
    // The system's handle, for a copy the system makes itself (PendingFile::CopyFrom).
    OsHandle Handle() const { return handle_; }

private:
    std::string path_;
    OsHandle handle_ = 0;
    int64_t size_ = 0;
};

// The index walk's bytes read through an ArchiveFile in large sequential
// blocks: an index of 30,000 records costs a few dozen reads.
class BlockIndexSource : public IndexSource {
public:
    explicit BlockIndexSource(ArchiveFile& file, uint32_t blockSize = 1 << 20)
        : file_(file), block_(blockSize) {}

    int64_t Size() override { return file_.Size(); }
    void Prefetch(int64_t, uint32_t) override {}
    bool Read(int64_t pos, uint32_t length, uint8_t* into) override;

private:
    ArchiveFile& file_;
    std::vector<uint8_t> block_;
    int64_t start_ = -1;  // the file position of block_[0]
    uint32_t held_ = 0;
};
