#include "cli/EntryData.h"

#include <algorithm>

#include "cli/Interrupt.h"

bool DataInside(int64_t fileSize, int32_t offset, int32_t size) {
    return size <= 0 || (offset >= 0 && int64_t{size} <= fileSize - offset);
}

EntryReader::Outcome EntryReader::Read(ArchiveFile& file, int32_t offset, int32_t size,
                                       const std::function<bool(const uint8_t*, size_t)>& take) {
    int64_t pos = offset;
    int64_t remaining = std::max(size, 0);
    while (remaining > 0) {
        StopIfInterrupted();
        const auto want = static_cast<uint32_t>(std::min<int64_t>(remaining, buffer_.size()));
        const uint32_t got = file.ReadAt(pos, buffer_.data(), want);
        if (got == 0) return Outcome::kEnded;
        if (!take(buffer_.data(), got)) return Outcome::kRefused;
        pos += got;
        remaining -= got;
    }
    return Outcome::kRead;
}
