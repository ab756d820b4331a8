// The naming rule as a function of values: what the window's row adapter
// gives, without reading or writing any module-level table.
#include <gtest/gtest.h>

#include "archive/EntryTable.h"
#include "archive/RowText.h"
#include "extract/TargetNaming.h"
#include "text/PieceTable.h"

TEST(NameEntry, AgreesWithTheRowAdapterAndLeavesThePieceTableAlone) {
    const char* const names[] = {"sound.music.theme.h4d",
                                 "Bink.logo.h4d",
                                 "game_maps.level1.h4d",
                                 "bitmap_raw.a.h4d",
                                 "strings",
                                 "a..b",
                                 "",
                                 "x.y.z.w.v"};
    const NamingOptions options[] = {
        {true, true, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const char* name : names) {
        for (const NamingOptions& o : options) {
            SCOPED_TRACE(name);
            SetEntryPosition(1, 5000, 1000);
            const ExtractTarget byRow = NameTarget(MakeRowText(1000, 5000, name), 1, "D:\\", o);
            SplitPieces("left.behind", '.', '.');
            const ExtractTarget t = NameEntry(name, 5000, 1000, "D:\\", o);
            EXPECT_EQ(PieceCount, 2);
            EXPECT_EQ(PieceTable[1], "left");
            EXPECT_EQ(t.TargetPath(), byRow.TargetPath());
            EXPECT_EQ(t.TargetExtension, byRow.TargetExtension);
            EXPECT_EQ(t.Decompress, byRow.Decompress);
            EXPECT_EQ(t.Safe, byRow.Safe);
            EXPECT_EQ(t.DataOffset, byRow.DataOffset);
            EXPECT_EQ(t.DataSize, byRow.DataSize);
        }
    }
}

TEST(NameEntry, ExistenceNamesAreTheTargetAndItLessThreeCharacters) {
    const ExtractTarget t = NameEntry("sound.music.theme.h4d", 0, 0, "D:\\", {true, true, true});
    const ExistenceNames names = ExistenceNamesOf(t);
    EXPECT_EQ(names.target, "D:\\sound\\music\\theme.mp3.gz");
    EXPECT_EQ(names.shortened, "D:\\sound\\music\\theme.mp3");
}

TEST(NameEntry, TheShorterExistenceNameStaysBelowTheFolder) {
    const struct {
        const char* path;
        const char* shortened;
    } cases[] = {
        {"sound\\music\\theme.mp3.gz", "sound\\music\\theme.mp3"},
        {"x.bik", "x."},  // Windows looks for "x"
        {"abcd", "a"},
        {"abcd\\e", "abc"},
        {"abc", ""},       // nothing would be left
        {"a", ""},         // the folder's own name, cut
        {"...gz", ""},     // ".." is the folder's parent
        {"x\\...gz", ""},  // "x\.." is the folder itself
        {"CONx\\y", ""},   // "CON" is a device
    };
    for (const auto& c : cases) {
        const ExistenceNames names = ExistenceNamesOf(c.path);
        EXPECT_EQ(names.target, c.path);
        EXPECT_EQ(names.shortened, c.shortened) << c.path;
    }
}
