#include "archive/EntryReader.h"

#include <algorithm>

EntryReader::Outcome EntryReader::ReadWhole(const ArchiveFile& file, const DataRange& range,
                                            std::vector<uint8_t>& into) {
    into.clear();
    into.reserve(static_cast<size_t>(range.Length()));
    return Read(file, range, [&](const uint8_t* bytes, size_t count) {
        into.insert(into.end(), bytes, bytes + count);
        return true;
    });
}

EntryReader::Outcome EntryReader::Read(const ArchiveFile& file, const DataRange& range,
                                       const std::function<bool(const uint8_t*, size_t)>& take) {
    int64_t pos = range.offset;
    int64_t remaining = range.Length();
    if (remaining > 0 && buffer_.empty()) buffer_.resize(chunkSize_);
    while (remaining > 0) {
        if (pos < start_ || pos >= start_ + held_) {
            if (beforeEachRead_) beforeEachRead_();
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
