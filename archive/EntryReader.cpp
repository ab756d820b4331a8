#include "archive/EntryReader.h"

#include <algorithm>
#include <atomic>

EntryReader::Outcome EntryReader::ReadWhole(const ArchiveFile& file, const DataRange& range,
                                            std::vector<uint8_t>& into) {
    into.clear();
    into.reserve(static_cast<size_t>(range.Length()));
    return Read(file, range, [&](const uint8_t* bytes, size_t count) {
        into.insert(into.end(), bytes, bytes + count);
        return true;
    });
}

bool EntryReader::Hold(const ArchiveFile& file, int64_t pos, int64_t remaining) {
    if (buffer_ && pos >= start_ && pos < start_ + held_) return true;
    if (beforeEachRead_) beforeEachRead_();
    // An entry still holds the chunk: read into another one.
    if (!buffer_ || buffer_.use_count() > 1) {
        if (buffer_ && spare_.size() < kSpareChunks) spare_.push_back(std::move(buffer_));
        buffer_.reset();
        for (auto& spare : spare_)
            if (spare.use_count() == 1) {
                // Only this reader holds it: whatever the last entry's thread
                // read of it was read before it let go.
                std::atomic_thread_fence(std::memory_order_acquire);
                buffer_ = std::move(spare);
                spare = std::move(spare_.back());
                spare_.pop_back();
                break;
            }
        if (!buffer_) buffer_ = std::make_shared<std::vector<uint8_t>>(chunkSize_);
    }
    // Where the entries are read one after another, a whole chunk, whatever
    // this entry needs: the entries that follow it come with it. Elsewhere (a
    // filter picking entries far apart) only what this entry needs.
    const auto chunk = static_cast<uint32_t>(buffer_->size());
    const bool sequential = held_ > 0 && pos == start_ + held_;
    const uint32_t want =
        sequential ? chunk : static_cast<uint32_t>(std::min<int64_t>(remaining, chunk));
    start_ = pos;
    held_ = 0;  // nothing held, should the read throw
    held_ = file.ReadAt(pos, buffer_->data(), want);
    return held_ > 0;
}

EntryReader::Outcome EntryReader::Read(const ArchiveFile& file, const DataRange& range,
                                       const std::function<bool(const uint8_t*, size_t)>& take) {
    int64_t pos = range.offset;
    int64_t remaining = range.Length();
    while (remaining > 0) {
        if (!Hold(file, pos, remaining)) return Outcome::Ended;
        const auto at = static_cast<size_t>(pos - start_);
        const auto count = static_cast<size_t>(std::min<int64_t>(remaining, held_ - at));
        if (!take(buffer_->data() + at, count)) return Outcome::Refused;
        pos += static_cast<int64_t>(count);
        remaining -= static_cast<int64_t>(count);
    }
    return Outcome::Read;
}

EntryReader::Outcome EntryReader::Share(const ArchiveFile& file, const DataRange& range,
                                        SharedStored& into) {
    into.LetGo();
    const int64_t length = range.Length();
    if (length == 0) return Outcome::Read;
    if (!Hold(file, range.offset, length)) return Outcome::Ended;
    const auto at = static_cast<size_t>(range.offset - start_);
    if (static_cast<int64_t>(held_ - at) >= length) {
        into.owner_ = buffer_;
        into.data_ = buffer_->data() + at;
        into.size_ = static_cast<size_t>(length);
        return Outcome::Read;
    }
    // Across chunks: bytes of its own.
    auto own = std::make_shared<std::vector<uint8_t>>();
    const Outcome outcome = ReadWhole(file, range, *own);
    if (outcome != Outcome::Read) return outcome;
    into.data_ = own->data();
    into.size_ = own->size();
    into.owner_ = std::move(own);
    return Outcome::Read;
}
