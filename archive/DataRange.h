// Where an entry's bytes lie in the archive, as its index record gives them:
// a signed 32-bit offset and size. The format's positions are signed 32-bit
// values, so every range derived from one stays inside that range too. Its
// bytes may run on past INT32_MAX all the same (both faces read them on from
// the offset), so a part of them is a FileSpan, in 64-bit positions.
#pragma once

#include <algorithm>
#include <cstdint>

// A file's size as the archive's positions see it: an index record or an
// entry's data begins at a signed 32-bit position, so nothing can begin past
// INT32_MAX. The index walk and the window's file slots both size a file so.
constexpr int64_t PositionedSize(int64_t fileSize) {
    return std::min<int64_t>(fileSize, INT32_MAX);
}

// Bytes of a file, in 64-bit positions: a data range's, or a part of them.
struct FileSpan {
    int64_t offset = 0;
    int64_t length = 0;

    // Its bytes [from, from + count), cut at its end: how a long range is
    // taken in pieces, with no sum that could wrap.
    FileSpan Slice(int64_t from, int64_t count) const {
        const int64_t start = std::clamp<int64_t>(from, 0, length);
        return {offset + start, std::clamp<int64_t>(count, 0, length - start)};
    }
};

struct DataRange {
    int32_t offset = 0;
    int32_t size = 0;

    // A size of 0 or less holds no bytes: such an entry gives an empty file.
    bool Empty() const { return size <= 0; }
    // How many bytes the range holds.
    int64_t Length() const { return size > 0 ? size : 0; }
    // Its bytes in 64-bit positions, to be taken in slices.
    FileSpan Span() const { return {offset, Length()}; }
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
