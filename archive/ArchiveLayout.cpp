/*
 * Gives out ranges in one pass, with end as the next free position, so the result has one range
 * per item in the items' order.
 */
#include "archive/ArchiveLayout.h"

#include <map>
#include <utility>

std::optional<std::vector<DataRange>> LayOut(int64_t dataStart,
                                             const std::vector<LayoutItem>& items) {
    std::vector<DataRange> ranges;
    ranges.reserve(items.size());
    std::map<std::pair<int32_t, int32_t>, int32_t> placed;  // a base range copied, and where
    int64_t end = dataStart;
    for (const LayoutItem& item : items) {
        if (item.data == LayoutItem::Data::Kept) {
            ranges.push_back(item.base);
            continue;
        }
        if (item.data == LayoutItem::Data::Copied) {
            // Offset and size must both match: ranges that start alike but differ in size are
            // copied separately.
            const auto shared = placed.find({item.base.offset, item.base.size});
            if (shared != placed.end()) {
                ranges.push_back({shared->second, item.base.size});
                continue;
            }
        }
        const int64_t size =
            item.data == LayoutItem::Data::Copied ? item.base.Length() : item.newSize;
        // Subtracting avoids an overflowing sum: with end at 2,147,483,000 a size of 647 fits and
        // 648 does not. The casts below rely on this check.
        if (end > kLargestArchive || size > kLargestArchive - end) return std::nullopt;
        const DataRange range{static_cast<int32_t>(end), static_cast<int32_t>(size)};
        if (item.data == LayoutItem::Data::Copied)
            placed.emplace(std::make_pair(item.base.offset, item.base.size), range.offset);
        ranges.push_back(range);
        end += size;
    }
    return ranges;
}
