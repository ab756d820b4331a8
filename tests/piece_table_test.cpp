#include <gtest/gtest.h>

#include <vector>

#include "text/PieceTable.h"

namespace {

std::vector<std::string> Pieces() {
    return std::vector<std::string>(PieceTable.begin() + 1, PieceTable.begin() + 1 + PieceCount);
}

}  // namespace

TEST(SplitPieces, SplitsAtEverySeparator) {
    const struct {
        const char* text;
        char sep1, sep2;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", '.', '.', {""}},
        {"sound.music.theme.h4d", '.', '.', {"sound", "music", "theme", "h4d"}},
        {"a..b", '.', '.', {"a", "", "b"}},
        {".hidden", '.', '.', {"", "hidden"}},
        {"trailing.", '.', '.', {"trailing", ""}},
        {",actor_sequence", ',', ',', {"", "actor_sequence"}},
        {"BIK,bink", ',', ',', {"BIK", "bink"}},
        {"C:\\a/b\\c.exe", '/', '\\', {"C:", "a", "b", "c.exe"}},
    };
    for (const auto& c : cases) {
        SplitPieces(c.text, c.sep1, c.sep2);
        EXPECT_EQ(Pieces(), c.pieces) << c.text;
    }
}

TEST(SplitPieces, SlotsAboveTheCountKeepEarlierPieces) {
    SplitPieces("one.two.three.four", '.', '.');
    SplitPieces("x.y", '.', '.');
    EXPECT_EQ(PieceCount, 2);
    EXPECT_EQ(PieceTable[1], "x");
    EXPECT_EQ(PieceTable[3], "three");
    EXPECT_EQ(PieceTable[4], "four");
}

TEST(SplitPieces, TableGrowsPastFortyEightSlots) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += (i > 1 ? "." : "") + std::to_string(i);
    SplitPieces(text, '.', '.');
    ASSERT_EQ(PieceCount, 300);
    EXPECT_EQ(PieceTable[49], "49");
    EXPECT_EQ(PieceTable[300], "300");
}

TEST(SplitShortPieces, CutsPiecesToFortyEightAndGrowsPastNinetySix) {
    SplitShortPieces(std::string(60, 'a') + "\\b", '\\', '\\');
    ASSERT_EQ(ShortPieceCount, 2);
    EXPECT_EQ(ShortPieceTable[1], std::string(48, 'a'));
    EXPECT_EQ(ShortPieceTable[2], "b");

    std::string text;
    for (int i = 1; i <= 120; ++i) text += (i > 1 ? "/" : "") + std::to_string(i);
    SplitShortPieces(text, '/', '\\');
    ASSERT_EQ(ShortPieceCount, 120);
    EXPECT_EQ(ShortPieceTable[120], "120");
}
