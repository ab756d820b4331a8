/*
 * Checks how an entry name and its options turn into a target folder, file name, extension and
 * data range, and which targets are refused as unsafe. The naming tests record a position for a
 * row, build the row's text and let NameTarget split the name at its dots. Recorded positions and
 * the piece table outlive a call, so the position must be set before naming, and the pieces read
 * before the next name is taken. The path tests hand ready-made strings to the rules. No test here
 * creates a file or folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "archive/EntryTable.h"
#include "archive/RowText.h"
#include "extract/PathSafety.h"
#include "extract/TargetNaming.h"
#include "text/PieceTable.h"

namespace {

const std::string kDest = "D:\\out\\";

// The order is folder layout, replaced extensions, gzip ready; the tables below give their options
// in the same order.
constexpr NamingOptions kDefaults{true, true, true};

// Names an entry where the data range does not matter. Row 7 is an arbitrary row, and its position
// is set to zero so that nothing recorded by an earlier test is used.
ExtractTarget Name(const std::string& entryName, NamingOptions options = kDefaults,
                   const std::string& dest = kDest) {
    SetEntryPosition(7, 0, 0);
    return NameTarget(MakeRowText(0, 0, entryName), 7, dest, options);
}

}  // namespace

TEST(TargetNaming, WorkedExamples) {
    const struct {
        const char* entry;
        NamingOptions options;
        const char* type;
        const char* folder;  // below the destination
        const char* name;
        bool decompress;
    } cases[] = {
        {"sound.music.theme.h4d", kDefaults, "sound", "sound\\music\\", "theme.mp3.gz", true},
        {"bink.intro.h4d", kDefaults, "bink", "bink\\", "intro.bik", false},
        {"game_maps.level1.h4d", kDefaults, "game_maps", "game_maps\\", "level1.h4c", false},
        {"Strings.menu.h4d", kDefaults, "strings", "Strings\\", "menu.Strings.gz", true},
        {"sound.music.theme.h4d",
         {false, true, true},
         "sound",
         "",
         "sound.music.theme.mp3.gz",
         true},
        {"sound.music.theme.h4d",
         {true, false, true},
         "sound",
         "sound\\music\\",
         "theme.h4d",
         false},
    };
    for (const auto& c : cases) {
        const ExtractTarget t = Name(c.entry, c.options);
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(t.EntryName, c.entry);
        EXPECT_EQ(t.EntryType, c.type);
        EXPECT_EQ(t.TargetFolder, kDest + c.folder);
        EXPECT_EQ(t.TargetName, c.name);
        EXPECT_EQ(t.TargetPath(), kDest + c.folder + c.name);
        EXPECT_EQ(t.Decompress, c.decompress);
        // The target carries the layout along, because the copy makes missing folders only in the
        // folder layout.
        EXPECT_EQ(t.FolderLayout, c.options.createDirectories);
        EXPECT_TRUE(t.Safe);
    }
}

// The table is searched with the lower-case type and needs a full match, so GAME_MAPS gives h4c
// while bink_extra does not count as bink. A type the table does not hold becomes the extension
// itself, spelled as in the entry name: Strings and not strings.
TEST(TargetNaming, TypeIsFoldedBeforeTheExtensionTable) {
    const struct {
        const char* entry;
        const char* extension;
        bool decompressible;
        const char* name;  // flat layout, gzip ready
    } cases[] = {
        {"Bink.intro.h4d", "bik", false, "Bink.intro.bik"},
        {"GAME_MAPS.a.h4d", "h4c", false, "GAME_MAPS.a.h4c"},
        {"Bitmap_Raw.a.h4d", "raw", true, "Bitmap_Raw.a.raw.gz"},
        {"SOUND.a.h4d", "mp3", true, "SOUND.a.mp3.gz"},
        {"Strings.menu.h4d", "Strings", true, "Strings.menu.Strings.gz"},
        {"bink_extra.a.h4d", "bink_extra", true, "bink_extra.a.bink_extra.gz"},
    };
    for (const auto& c : cases) {
        const ExtractTarget t = Name(c.entry, {false, true, true});
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(t.TargetExtension, c.extension);
        EXPECT_EQ(t.Decompressible, c.decompressible);
        EXPECT_EQ(t.TargetName, c.name);
    }
}

// The sound type can be decompressed, so the two options alone decide. With extensions but no gzip
// the name is sound.a.mp3, and without extensions it stays sound.a.h4d either way.
TEST(TargetNaming, GzipSuffixNeedsExtensionsAndTheGzipProgram) {
    for (const bool withExtensions : {false, true}) {
        for (const bool gzipReady : {false, true}) {
            const ExtractTarget t = Name("sound.a.h4d", {false, withExtensions, gzipReady});
            const bool gz = withExtensions && gzipReady;
            EXPECT_EQ(t.Decompress, gz);
            EXPECT_EQ(t.TargetName, std::string(withExtensions ? "sound.a.mp3" : "sound.a.h4d") +
                                        (gz ? ".gz" : ""));
        }
    }
}

TEST(TargetNaming, LastPieceIsReplacedInThePieceTable) {
    Name("sound.music.theme.h4d");
    ASSERT_EQ(PieceCount, 4);
    EXPECT_EQ(PieceTable[1], "sound");
    EXPECT_EQ(PieceTable[4], "mp3");

    Name("sound.music.theme.h4d", {true, false, true});
    EXPECT_EQ(PieceTable[4], "h4d");

    Name("Strings", {false, true, false});  // the only piece is also the last
    ASSERT_EQ(PieceCount, 1);
    EXPECT_EQ(PieceTable[1], "Strings");
}

TEST(TargetNaming, EmptyPiecesAndNamesWithoutDots) {
    const struct {
        const char* entry;
        NamingOptions options;
        const char* folder;
        const char* name;
        bool safe;
    } cases[] = {
        // Empty pieces count: the folder a\ and the file .b.
        {"a..b", {true, false, false}, "a\\", ".b", true},
        {"a..b", {false, false, false}, "", "a..b", true},
        // Empty folder pieces collapse on Windows; a name that ends in "." does not land.
        {"a..b.h4d", {true, true, true}, "a\\\\", "b.a.gz", true},
        {"a...b.h4d", {true, false, false}, "a\\\\\\", "b.h4d", true},
        {".x.y.h4d", {true, true, true}, "\\x\\", "y..gz", true},
        {".x.y.h4d", {true, true, false}, "\\x\\", "y.", false},
        {".x.y.h4d", {false, true, false}, "", ".x.y.", false},
        {".x.y.h4d", {false, false, false}, "", ".x.y.h4d", true},
        // No "." in the folder layout: no name at all, or just the suffix.
        {"sound", {true, true, true}, "", ".gz", true},
        {"sound", {true, true, false}, "", "", false},
        {"sound", {true, false, false}, "", "", false},
        // Flat: the name itself, its only piece replaced by the extension.
        {"sound", {false, false, false}, "", "sound", true},
        {"sound", {false, true, false}, "", "mp3", true},
        {"sound", {false, true, true}, "", "mp3.gz", true},
        {"bink", {false, true, true}, "", "bik", true},
    };
    for (const auto& c : cases) {
        const ExtractTarget t = Name(c.entry, c.options);
        SCOPED_TRACE(std::string(c.entry) + (c.options.createDirectories ? " folder" : " flat"));
        EXPECT_EQ(t.TargetFolder, kDest + c.folder);
        EXPECT_EQ(t.TargetName, c.name);
        EXPECT_EQ(t.Safe, c.safe);
    }
}

// The name starts after the first 28 characters of a row, so a row of just that length has none.
// It still counts as one piece, an empty one, and a target without a file name is refused.
TEST(TargetNaming, RowOfTwentyEightCharactersHasAnEmptyName) {
    SetEntryPosition(7, 0, 0);
    const ExtractTarget t = NameTarget(std::string(28, ' '), 7, kDest, {false, false, false});
    EXPECT_EQ(t.EntryName, "");
    EXPECT_EQ(PieceCount, 1);
    EXPECT_EQ(t.TargetName, "");
    EXPECT_FALSE(t.Safe);
}

// The 16 header bytes move the offset up and the size down by the same amount: 5000 and 1000
// become 5016 and 984. A size below 16 turns negative, as 0 becomes -16, and is passed on like
// that; the copy then writes an empty file.
TEST(TargetNaming, DataRangeSkipsTheHeaderOfMapsAndRawBitmaps) {
    const struct {
        const char* entry;
        int32_t offset, size, wantOffset, wantSize;
    } cases[] = {
        {"sound.a.h4d", 5000, 1000, 5000, 1000},
        {"game_maps.a.h4d", 5000, 1000, 5016, 984},
        {"bitmap_raw.a.h4d", 5000, 1000, 5016, 984},
        {"Game_Maps.a.h4d", 5000, 1000, 5016, 984},
        {"bink.a.h4d", 5000, 1000, 5000, 1000},
        {"bitmap_raw.a.h4d", 40, 16, 56, 0},
        {"bitmap_raw.a.h4d", 40, 0, 56, -16},
        // Hostile values stay at the ends of the range instead of wrapping around.
        {"game_maps.a.h4d", INT32_MAX - 4, 100, INT32_MAX, 84},
        {"game_maps.a.h4d", 0, INT32_MIN + 3, 16, INT32_MIN},
    };
    for (const auto& c : cases) {
        SetEntryPosition(3, c.offset, c.size);
        // The skip does not depend on the options.
        for (const NamingOptions options : {kDefaults, NamingOptions{false, false, false}}) {
            const ExtractTarget t =
                NameTarget(MakeRowText(c.size, c.offset, c.entry), 3, kDest, options);
            SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.size));
            EXPECT_EQ(t.DataOffset, c.wantOffset);
            EXPECT_EQ(t.DataSize, c.wantSize);
        }
    }
}

// The row text says 0 and 0, and row 1 holds other values, so 200 and 20 can come only from the
// position recorded for row 2.
TEST(TargetNaming, DataRangeComesFromTheRowsPosition) {
    SetEntryPosition(1, 100, 10);
    SetEntryPosition(2, 200, 20);
    const ExtractTarget t = NameTarget(MakeRowText(0, 0, "sound.a.h4d"), 2, kDest, kDefaults);
    EXPECT_EQ(t.DataOffset, 200);
    EXPECT_EQ(t.DataSize, 20);
}

TEST(TargetNaming, HostileNamesAreNotSafe) {
    const struct {
        const char* entry;
        bool folderLayout;
        bool safe;
    } cases[] = {
        {"sound.music.theme.h4d", true, true},
        {"sound.music.theme.h4d", false, true},
        {"my sound.big theme.h4d", true, true},
        {"console.x.h4d", true, true},
        {"com10.lpt.nul_x.h4d", true, true},
        {"..\\..\\evil", false, false},  // joined again: ..\..\evil
        {"..\\..\\evil", true, false},   // the name is .\evil
        {"x.\\..\\evil", false, false},  // x.\..\evil: a ".." component
        {"../../evil", false, false},    // "/" separates as well
        {"..", false, false},
        {"..", true, false},                   // folder \ and name "."
        {"...b", true, true},                  // empty folders collapse: D\out\.b
        {"C:.windows.evil.dll", true, false},  // a drive inside the path
        {"C:\\windows\\evil", false, false},
        {"\\windows.evil.dll", true, true},  // collapses into D:\out\windows\evil.dll
        {"/etc.evil.dll", false, true},
        {"a.b:stream", false, false},  // an alternate data stream
        {"x.con.y.z", true, false},    // a device as a folder
        {"a.NUL.txt", true, false},    // a device with an extension
        {"nul", false, false},
        {"sound.x.Aux .h4d", true, false},  // device before trailing spaces
        {"x.", false, false},               // Windows strips the dot: aliases x
        {"a .b.c", true, false},            // folder "a " aliases a
    };
    for (const auto& c : cases) {
        // Extensions are off so that the last piece of the name reaches the check as it was given.
        const ExtractTarget t = Name(c.entry, {c.folderLayout, false, false});
        EXPECT_EQ(t.Safe, c.safe) << c.entry << (c.folderLayout ? " folder: " : " flat: ")
                                  << t.TargetPath();
    }
}

// Every folder here is appended to kDest, so the verdict depends on the components alone. A device
// name is compared without its extension and the spaces before it, so "Nul  .tar.gz" counts as
// NUL, while com0, lpt10 and xnul are ordinary names.
TEST(PathSafety, ComponentsBelowTheDestination) {
    const struct {
        const char* folder;  // below kDest
        const char* name;
        bool inside;
    } cases[] = {
        {"", "theme.mp3.gz", true},
        {"sound\\music\\", "theme.mp3.gz", true},
        {"", ".gz", true},
        {"a\\", ".b", true},
        {"", "", false},
        {"a\\", "", false},
        // Windows collapses doubled separators below the destination.
        {"a\\\\", "b", true},
        {"\\", "x\\", false},  // the file name is still empty
        {"a/", "b", true},     // "/" separates as "\\" does
        {"", "/b", true},
        {"\\\\", "a\\\\b.gz", true},
        {"\\.\\", "b", false},
        {"a\\\\..\\", "b", false},
        {"", "a/../../b", false},
        {"", ".", false},
        {"", "C:x", false},
        {"", "x::$DATA", false},
        {"", "name ", false},
        {"", "name...", false},
        {"", "CON", false},
        {"", "con.txt", false},
        {"", "Nul  .tar.gz", false},
        {"", "lpt9", false},
        {"", "COM\xB9", false},  // superscript one in the ANSI code page
        {"", "conout$", false},
        {"", "com0", true},
        {"", "lpt10", true},
        {"", "xnul", true},
        {"", "console", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideFolder(kDest, kDest + c.folder, c.name), c.inside)
            << "[" << c.folder << "][" << c.name << "]";
}

TEST(PathSafety, LeadingEmptyComponentNeedsADestinationThatEndsInAFolder) {
    // "\\" + "x" would be the network root \\x, "" + "\\x" and "D:" + "\\x" a drive's root.
    const struct {
        const char* destination;
        bool inside;
    } cases[] = {
        {"D:\\out\\", true}, {"D:\\", true},  {"\\\\server\\share\\", true},
        {"/tmp/out/", true}, {"\\", false},   {"", false},
        {"D:", false},       {"\\\\", false},
    };
    for (const auto& c : cases) {
        const std::string destination = c.destination;
        EXPECT_EQ(IsInsideFolder(destination, destination + "\\x\\", "b.gz"), c.inside)
            << "[" << destination << "]";
        // Without the leading separator every one of them holds the file.
        EXPECT_TRUE(IsInsideFolder(destination, destination + "x\\", "b.gz")) << destination;
    }
}

TEST(PathSafety, TargetFolderMustLieBelowTheDestination) {
    EXPECT_FALSE(IsInsideFolder(kDest, "D:\\other\\", "a.b"));
    // Joined, the two parts read D:\out\t\a.b only if the folder were whole; D:\ou does not begin
    // with the destination, so it is refused whatever name follows.
    EXPECT_FALSE(IsInsideFolder(kDest, "D:\\ou", "t\\a.b"));
    EXPECT_TRUE(IsInsideFolder(kDest, kDest, "a.b"));
}

TEST(PathSafety, NulBytesAndWindowsPathLengthsAreRefused) {
    // The length is given because a string made from the bare literal would end at the NUL and
    // lose the part under test.
    EXPECT_FALSE(IsSafeBelow(std::string("sound\\a\0b.mp3", 13), true));
    EXPECT_FALSE(IsSafeBelow(std::string("sou\0nd\\ab.mp3", 14), true));
    EXPECT_TRUE(IsSafeBelow("sound\\ab.mp3", true));
    // The extension replaces the last piece, NUL and all: the name is refused all the same.
    EXPECT_FALSE(NameEntry(std::string("sound.a.b\0c", 11), 0, 0, "D:\\", {}).Safe);
    // Two limits apply, both counted with the destination's 7 characters: 259 for the whole path
    // and 247 for the folder. The case of 241 comes to only 253 in all, so it is the folder of 248
    // that refuses it. In the last case no single folder is long and the total is 210, well within
    // both.
    const std::string folder = "C:\\out\\";  // 7 characters
    const struct {
        std::string relative;
        bool fits;
    } cases[] = {
        {std::string(252, 'f'), true},              // 259 in all
        {std::string(253, 'f'), false},             // 260
        {std::string(240, 'd') + "\\file", true},   // a folder of 247
        {std::string(241, 'd') + "\\file", false},  // 248
        {std::string(100, 'd') + "\\" + std::string(100, 'e') + "\\f", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsWindowsPaths(folder, c.relative), c.fits) << c.relative.size();
}
