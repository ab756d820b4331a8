#include "cli/EntryData.h"

#include <algorithm>

#include "cli/Interrupt.h"

bool DataInside(int64_t fileSize, int32_t offset, int32_t size) {
    return size <= 0 || (offset >= 0 && int64_t{size} <= fileSize - offset);
}

EntryReader::Outcome EntryReader::ReadWhole(const ArchiveFile& file, int32_t offset, int32_t size,
                                            std::vector<uint8_t>& into) {
    into.clear();
    into.reserve(static_cast<size_t>(std::max(size, 0)));
    return Read(file, offset, size, [&](const uint8_t* bytes, size_t count) {
        into.insert(into.end(), bytes, bytes + count);
        return true;
    });
}

EntryReader::Outcome EntryReader::Read(const ArchiveFile& file, int32_t offset, int32_t size,
                                       const std::function<bool(const uint8_t*, size_t)>& take) {
    int64_t pos = offset;
    int64_t remaining = std::max(size, 0);
    if (remaining > 0 && buffer_.empty()) buffer_.resize(chunkSize_);
    while (remaining > 0) {
        StopIfInterrupted();
        if (pos < start_ || pos >= start_ + held_) {
            // Where the entries are read one after another, a whole chunk,
            // whatever this entry needs: the entries that follow it come with
            // it. Elsewhere (a filter picking entries far apart) only what
            // this entry needs.
            const auto chunk = static_cast<uint32_t>(buffer_.size());
            const bool sequential = held_ > 0 && pos == start_ + held_;
            const uint32_t want =
                sequential ? chunk : static_cast<uint32_t>(std::min<int64_t>(remaining, chunk));
            start_ = pos;
            held_ = 0;  // nothing held, should the read throw
            held_ = file.ReadAt(pos, buffer_.data(), want);
            if (held_ == 0) return Outcome::Ended;
        }
        const auto at = static_cast<size_t>(pos - start_);
        const auto count = static_cast<size_t>(std::min<int64_t>(remaining, held_ - at));
        if (!take(buffer_.data() + at, count)) return Outcome::Refused;
        pos += static_cast<int64_t>(count);
        remaining -= static_cast<int64_t>(count);
    }
    return Outcome::Read;
}
