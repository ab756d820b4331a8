// The tree Windows makes: which paths are one path, and which spelling stays.
#include <gtest/gtest.h>

#include <string>

#include "extract/WindowsTree.h"

namespace {

TEST(WindowsTree, PathsAreOneWhereWindowsTakesThemForOne) {
    const WindowsTree tree{CodePage(1252)};
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"sound\\music\\theme.mp3", "SOUND/Music/THEME.MP3", true},
        {"a\\\\b", "a\\b", true},      // a doubled separator collapses
        {"\\a\\b\\", "a\\b", true},    // so do leading and trailing ones
        {"a\\b. .", "a\\b", true},     // a file's trailing dots and spaces go
        {"a.\\b", "a\\b", false},      // a folder's stay (the path rule refuses them)
        {"caf\xE9", "CAF\xC9", true},  // letters beyond ASCII, in the page
        {"stra\xDF"
         "e",
         "STRASSE", false},
        {"a\\...", "a\\", false},  // a name of dots alone is no name (the path rule refuses it)
        {"x", "y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(tree.PathKey(c.a) == tree.PathKey(c.b), c.same);
        // The quick way for ASCII paths gives what the parts give.
        EXPECT_EQ(tree.PathKey(c.a), WindowsTree::PathKeyOfParts(tree.SystemParts(c.a)));
        EXPECT_EQ(tree.PathKey(c.b), WindowsTree::PathKeyOfParts(tree.SystemParts(c.b)));
        // Appended to a folder's key, it is the folder's key and its own:
        // a trailing separator or dots never reach into the folder's part.
        for (const std::string& path : {c.a, c.b}) {
            std::string key = "FOLDER.../";
            tree.AppendPathKey(path, key);
            EXPECT_EQ(key, "FOLDER.../" + tree.PathKey(path));
        }
    }
}

TEST(WindowsTree, TheFirstSpellingOfANameStays) {
    TreeFolder folder;
    folder.Add(WindowsTree::KeyOf("Theme.mp3"), {"Theme.mp3", ItemKind::File});
    EXPECT_EQ(folder.Add(WindowsTree::KeyOf("THEME.MP3"), {"THEME.MP3", ItemKind::File}).spelling,
              "Theme.mp3");
    folder.Add(WindowsTree::KeyOf("Music"), {"Music", ItemKind::Other});
    const TreeName& written = folder.PutFile(WindowsTree::KeyOf("music"), "music");
    EXPECT_EQ(written.spelling, "Music");
    EXPECT_EQ(written.kind, ItemKind::File);
    ASSERT_NE(folder.Find(WindowsTree::KeyOf("theme.MP3")), nullptr);
    folder.Erase(WindowsTree::KeyOf("theme.mp3"));
    EXPECT_EQ(folder.Find(WindowsTree::KeyOf("Theme.mp3")), nullptr);
}

TEST(WindowsTree, AFolderOfManyNamesFindsEachAndOnlyThose) {
    // Enough names to grow the folder's table several times, and names it
    // never held, some of which hash next to those it holds.
    TreeFolder folder;
    const auto key = [](int i) { return "ITEM" + std::to_string(i) + ".BIK"; };
    for (int i = 0; i < 3000; ++i) folder.Add(key(i), {"item" + std::to_string(i), ItemKind::File});
    for (int i = 0; i < 3000; i += 2) folder.Erase(key(i));
    for (int i = 0; i < 3000; ++i) {
        const TreeName* found = folder.Find(key(i));
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->spelling, "item" + std::to_string(i));
        }
        EXPECT_EQ(folder.Find(key(i + 3000)), nullptr) << i;
    }
    // A name erased and written again takes the new spelling; one that
    // stayed keeps its own.
    EXPECT_EQ(folder.PutFile(key(10), "Item10").spelling, "Item10");
    EXPECT_EQ(folder.PutFile(key(11), "ITEM11").spelling, "item11");
    EXPECT_EQ(folder.Find(key(10))->spelling, "Item10");
}

// The folders of one tree keep their names in one row: each finds only its
// own, a name of the same key in two folders is two names, and erasing one
// leaves the other.
TEST(WindowsTree, FoldersOfOneTreeKeepTheirOwnNames) {
    WindowsTree tree;
    TreeFolder& a = tree.FolderAt("A/");
    TreeFolder& b = tree.FolderAt("B/");
    const auto key = [](int i) { return "NAME" + std::to_string(i); };
    for (int i = 0; i < 2000; ++i) {
        a.Add(key(i), {"a" + std::to_string(i), ItemKind::File});
        if (i % 3 == 0) b.Add(key(i), {"b" + std::to_string(i), ItemKind::Folder});
    }
    for (int i = 0; i < 2000; i += 6) a.Erase(key(i));
    EXPECT_EQ(&tree.FolderAt("A/"), &a);
    for (int i = 0; i < 2000; ++i) {
        const TreeName* inA = a.Find(key(i));
        const TreeName* inB = b.Find(key(i));
        if (i % 6 == 0) {
            EXPECT_EQ(inA, nullptr) << i;
        } else {
            ASSERT_NE(inA, nullptr) << i;
            EXPECT_EQ(inA->spelling, "a" + std::to_string(i));
        }
        if (i % 3 == 0) {
            ASSERT_NE(inB, nullptr) << i;
            EXPECT_EQ(inB->spelling, "b" + std::to_string(i));
            EXPECT_EQ(inB->kind, ItemKind::Folder);
        } else {
            EXPECT_EQ(inB, nullptr) << i;
        }
    }
}

}  // namespace
