// The index walk's bytes from memory: an archive held whole, as a test or a
// fuzzer makes it, walked without a file in between.
#pragma once

#include <cstring>

#include "archive/IndexWalk.h"

class MemoryIndexSource : public IndexSource {
public:
    MemoryIndexSource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    int64_t Size() override { return static_cast<int64_t>(size_); }
    void Prefetch(int64_t, uint32_t) override {}
    bool Read(int64_t pos, uint32_t length, uint8_t* into) override {
        if (pos < 0 || static_cast<uint64_t>(pos) > size_ ||
            length > size_ - static_cast<size_t>(pos))
            return false;
        if (length > 0) std::memcpy(into, bytes_ + pos, length);
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
};
