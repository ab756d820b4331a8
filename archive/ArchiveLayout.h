// Where each record's data goes in an archive written anew: right after the
// index, in record order, one block after another. Records that shared one
// stored range of the base share the new one too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "archive/DataRange.h"

struct LayoutItem {
    enum class Data {
        Kept,    // no bytes of its own to place: the record's range stays as it is
        Copied,  // its stored range of the base is copied
        New,     // newSize new bytes
    };
    Data data = Data::Kept;
    DataRange base;       // the record's range in the base
    int64_t newSize = 0;  // for New
};

// The archive's largest size: its positions are signed 32-bit values.
constexpr int64_t kLargestArchive = INT32_MAX;

// The new range of each item, its data starting at dataStart; nothing when
// the archive would be larger than kLargestArchive.
std::optional<std::vector<DataRange>> LayOut(int64_t dataStart,
                                             const std::vector<LayoutItem>& items);
