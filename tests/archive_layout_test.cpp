// Where a written archive's data goes: after the index, in record order, a
// shared range shared still, and nothing past the format's 2 GiB.
#include <gtest/gtest.h>

#include "archive/ArchiveLayout.h"

namespace {

using Data = LayoutItem::Data;

TEST(ArchiveLayout, PlacesEachBlockAfterTheLastInRecordOrder) {
    const std::vector<LayoutItem> items = {
        {Data::Copied, {5000, 10}, 0},  // data that lay far off
        {Data::Kept, {-7, 0}, 0},       // no bytes: the range as it was
        {Data::New, {100, 3}, 25},      // edited: its new size counts
        {Data::Copied, {5000, 10}, 0},  // the same range as the first: shared
        {Data::Copied, {5000, 9}, 0},   // overlapping is not the same: a block of its own
    };
    const auto ranges = LayOut(40, items);
    ASSERT_TRUE(ranges);
    const std::vector<DataRange> expected = {{40, 10}, {-7, 0}, {50, 25}, {40, 10}, {75, 9}};
    EXPECT_EQ(*ranges, expected);
}

TEST(ArchiveLayout, RefusesAnArchivePastTwoGibibytes) {
    const int64_t half = kLargestArchive / 2;
    EXPECT_TRUE(LayOut(1, {{Data::New, {}, half}, {Data::New, {}, kLargestArchive - half - 1}}));
    EXPECT_FALSE(LayOut(1, {{Data::New, {}, half}, {Data::New, {}, kLargestArchive - half}}));
    EXPECT_FALSE(LayOut(12, {{Data::Copied, {0, INT32_MAX}, 0}}));
}

}  // namespace
