/*
 * Opens an archive, refuses one that cannot be read at any position, and serves positioned reads
 * that change no member. BlockIndexSource answers the index walk's reads from one block, refilled
 * when a position falls outside it.
 */
#include "archive/ArchiveFile.h"

#include <algorithm>
#include <cstring>

#include "files/IoError.h"

ArchiveFile::ArchiveFile(const std::string& path) : path_(path) {
    int32_t code = OsOpenForReading(path, handle_);
    if (code != 0) throw IoError(code, path);
    code = OsCheckReadsAnywhere(handle_);
    if (code != 0) {
        // The destructor does not run when the constructor throws, so a failure after the open
        // closes the handle here.
        OsClose(handle_);
        // A pipe (h4rx-cli list <(...)) gives its bytes once, in order; the
        // index points anywhere.
        throw IoError(code, path,
                      "it is a pipe or a device, not a file that can be read at any position; "
                      "save the archive to a file first");
    }
    code = OsSize(handle_, size_);
    if (code != 0) {
        OsClose(handle_);
        throw IoError(code, path);
    }
}

ArchiveFile::~ArchiveFile() {
    OsClose(handle_);
}

uint32_t ArchiveFile::ReadAt(int64_t pos, void* into, uint32_t count) const {
    uint32_t got = 0;
    const int32_t code = OsReadAt(handle_, pos, into, count, got);
    if (code != 0) throw IoError(code, path_);
    return got;
}

bool BlockIndexSource::Read(int64_t pos, uint32_t length, uint8_t* into) {
    while (length > 0) {
        if (pos < start_ || pos >= start_ + held_) {
            start_ = pos;
            held_ = file_.ReadAt(pos, block_.data(), static_cast<uint32_t>(block_.size()));
            if (held_ == 0) return false;
        }
        const auto at = static_cast<size_t>(pos - start_);
        // A read may cross the block's end: with 1,048,576 bytes held from 0, 100 bytes at
        // 1,048,570 come as 6, then 94 after a refill.
        const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(held_ - at));
        std::memcpy(into, block_.data() + at, n);
        into += n;
        pos += n;
        length -= n;
    }
    return true;
}
