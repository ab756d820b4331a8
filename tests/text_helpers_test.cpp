#include <gtest/gtest.h>

#include "text/CaseFold.h"
#include "text/TextHelpers.h"

TEST(FormatGrouped, GroupsDigitsInThrees) {
    const struct {
        int32_t value;
        const char* grouped;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {123456, "123,456"},
        {1000000, "1,000,000"},
        {-1234567, "-1,234,567"},
        {INT32_MAX, "2,147,483,647"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGrouped(c.value), c.grouped) << c.value;
        EXPECT_EQ(FormatPlain(c.value), std::to_string(c.value));
    }
}

TEST(PadLeft, FillsOrCutsToWidth) {
    EXPECT_EQ(PadLeft("1,000", ' ', 14), std::string(9, ' ') + "1,000");
    EXPECT_EQ(PadLeft("-2,147,483,648", ' ', 14), "-2,147,483,648");
    EXPECT_EQ(PadLeft("123456789012345", ' ', 14), "23456789012345");
    EXPECT_EQ(PadLeft("", '*', 3), "***");
    EXPECT_EQ(PadLeft("abc", ' ', 0), "");
    EXPECT_EQ(RepeatChar('x', 0), "");
    EXPECT_EQ(RepeatChar('x', 255), std::string(255, 'x'));
}

TEST(DropAndTake, CutAtEitherEnd) {
    const std::string t = "abcdef";
    EXPECT_EQ(DropFirst(t, 0), t);
    EXPECT_EQ(DropFirst(t, -5), t);
    EXPECT_EQ(DropFirst(t, 2), "cdef");
    EXPECT_EQ(DropFirst(t, 6), "");
    EXPECT_EQ(DropFirst(t, 7), "");
    EXPECT_EQ(DropLast(t, 0), t);
    EXPECT_EQ(DropLast(t, 3), "abc");
    EXPECT_EQ(DropLast(t, 6), "");
    EXPECT_EQ(DropLast(t, 7), "");
    EXPECT_EQ(TakeFirst(t, 0), "");
    EXPECT_EQ(TakeFirst(t, 4), "abcd");
    EXPECT_EQ(TakeFirst(t, 200), t);
    EXPECT_EQ(TakeLast(t, 2), "ef");
    EXPECT_EQ(TakeLast(t, 0), "");
    EXPECT_EQ(TakeLast(t, 9), t);
}

TEST(DropAndTake, TakeCountsAreEightBit) {
    const std::string longText(400, 'q');
    // The count is taken modulo 256: 300 takes 44 characters.
    EXPECT_EQ(TakeFirst(longText, static_cast<uint8_t>(300)).size(), 44u);
    EXPECT_EQ(TakeLast(longText, static_cast<uint8_t>(300)).size(), 44u);
    // The dropping counts are 32-bit and see the whole text.
    EXPECT_EQ(DropFirst(longText, 300).size(), 100u);
}

TEST(StartsWith, IsAPlainCaseSensitivePrefixTest) {
    EXPECT_TRUE(StartsWith("font.main", ""));
    EXPECT_TRUE(StartsWith("font.main", "font.main"));
    EXPECT_TRUE(StartsWith("fonts.extra", "font"));
    EXPECT_FALSE(StartsWith("Font.main", "font"));
    EXPECT_FALSE(StartsWith("fon", "font"));
    EXPECT_FALSE(StartsWith("my.font", "font"));
    EXPECT_FALSE(StartsWith("", "x"));
}

TEST(Trim, RemovesRunsAtOneEnd) {
    EXPECT_EQ(TrimLeadingChar("  a b ", ' '), "a b ");
    EXPECT_EQ(TrimTrailingChar("  a b  ", ' '), "  a b");
    EXPECT_EQ(TrimLeadingChar("xxxx", 'x'), "");
    EXPECT_EQ(TrimTrailingChar("xxxx", 'x'), "");
    EXPECT_EQ(TrimTrailingChar("", 'x'), "");
    // Long texts are handled in full, not cut at 255 characters.
    const std::string longPath = std::string(300, 'p') + "\\\\";
    EXPECT_EQ(TrimTrailingChar(longPath, '\\'), std::string(300, 'p'));
}

TEST(FolderPartOf, KeepsEverythingUpToTheLastBackslashOrColon) {
    EXPECT_EQ(FolderPartOf("C:\\Games\\Heroes4\\Heroes4.exe"), "C:\\Games\\Heroes4\\");
    EXPECT_EQ(FolderPartOf("D:Heroes4.exe"), "D:");
    EXPECT_EQ(FolderPartOf("Heroes4.exe"), "");
    EXPECT_EQ(FolderPartOf("C:\\Out\\"), "C:\\Out\\");
}

TEST(WithTrailingBackslash, EndsInExactlyOne) {
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\Games"), "C:\\Games\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\Games\\\\\\"), "C:\\Games\\");
    EXPECT_EQ(WithTrailingBackslash("\\"), "\\");
}

TEST(ProgramFolderOf, IsTheFolderExactlyAsGiven) {
    const std::string longFolder(60, 'd');
    const struct {
        std::string path, folder;
    } cases[] = {
        {"C:\\Games\\Tools\\tool.exe", "C:\\Games\\Tools\\"},
        {"C:\\tool.exe", "C:\\"},
        {"c:/games/x.exe", "c:/games/"},
        // Bytes that the upper-case table maps to other letters stay as they are:
        // an en dash and a pound sign in code page 1252, Cyrillic in 1251.
        {"C:\\Tools \x96 h4rx\\h4rx.exe", "C:\\Tools \x96 h4rx\\"},
        {"C:\\\xa3\\h4rx.exe", "C:\\\xa3\\"},
        {"C:\\\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xfb\\h4rx.exe",
         "C:\\\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xfb\\"},
        {"C:\\" + longFolder + "\\a.exe", "C:\\" + longFolder + "\\"},
        {"\\\\server\\share\\h4rx\\h4rx.exe", "\\\\server\\share\\h4rx\\"},
        {"h4rx.exe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramFolderOf(c.path), c.folder) << c.path;
}

TEST(CaseFold, LongTextsAreFoldedInFull) {
    const std::string text = std::string(300, 'a') + "Z";
    EXPECT_EQ(UpperFold(text), std::string(300, 'A') + "Z");
    EXPECT_EQ(LowerFold(text), std::string(300, 'a') + "z");
}
