#include <gtest/gtest.h>

#include <map>

#include "text/CaseFold.h"

namespace {

// The two fold tables, byte by byte: letters move by 32; these decimal codes
// have partners of their own; every other byte stays as it is.
const std::map<int, int> kUpperPairs = {{129, 154}, {130, 144}, {139, 138}, {147, 153}, {148, 153},
                                        {150, 154}, {160, 143}, {161, 73},  {162, 79},  {163, 85},
                                        {243, 211}, {246, 214}, {250, 218}, {251, 235}, {252, 220}};
const std::map<int, int> kLowerPairs = {{138, 139}, {143, 160}, {144, 130}, {153, 148},
                                        {154, 129}, {181, 160}, {224, 162}, {235, 251}};

int Expected(int c, int firstLetter, int shift, const std::map<int, int>& pairs) {
    if (c >= firstLetter && c < firstLetter + 26) return c + shift;
    const auto it = pairs.find(c);
    return it == pairs.end() ? c : it->second;
}

std::string AllBytes() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

}  // namespace

TEST(CaseFold, UpperFoldMapsEveryByteByItsTable) {
    const std::string folded = UpperFold(AllBytes());
    ASSERT_EQ(folded.size(), 256u);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(static_cast<uint8_t>(folded[c]), Expected(c, 'a', -32, kUpperPairs)) << c;
}

TEST(CaseFold, LowerFoldMapsEveryByteByItsTable) {
    const std::string folded = LowerFold(AllBytes());
    ASSERT_EQ(folded.size(), 256u);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(static_cast<uint8_t>(folded[c]), Expected(c, 'A', +32, kLowerPairs)) << c;
}

TEST(CaseFold, TablesAreNotInverses) {
    EXPECT_EQ(UpperFold("\xe1"), "\xe1");
    EXPECT_EQ(UpperFold("\xfc"), "\xdc");
    EXPECT_EQ(LowerFold("\xb5"), "\xa0");
    EXPECT_EQ(LowerFold("\xdc"), "\xdc");
    EXPECT_EQ(LowerFold("Bink"), "bink");
    EXPECT_EQ(LowerFold("GAME_MAPS"), "game_maps");
}
