// Where an entry's bytes lie in the archive, as its index record gives them:
// a signed 32-bit offset and size. The format's positions are signed 32-bit
// values, so every range derived from one stays inside that range too.
#pragma once

#include <algorithm>
#include <cstdint>

struct DataRange {
    int32_t offset = 0;
    int32_t size = 0;

    // A size of 0 or less holds no bytes: such an entry gives an empty file.
    bool Empty() const { return size <= 0; }
    // How many bytes the range holds.
    int64_t Length() const { return size > 0 ? size : 0; }
    // The range holds no bytes, or lies wholly inside a file of fileSize bytes.
    bool InsideFile(int64_t fileSize) const {
        return Empty() || (offset >= 0 && int64_t{size} <= fileSize - offset);
    }
    // The range less its first count bytes, held at the ends of the 32-bit
    // range: a hostile offset must not wrap around.
    DataRange Skipping(int32_t count) const {
        return {Clamped(int64_t{offset} + count), Clamped(int64_t{size} - count)};
    }

    friend bool operator==(const DataRange&, const DataRange&) = default;

private:
    static int32_t Clamped(int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    }
};
