// Names in their code page: the system's converter gives each byte its
// character, and names compare as Windows compares them, whatever the script.
#include <gtest/gtest.h>

#include "text/CodePage.h"
#include "text/WindowsNames.h"

TEST(CodePage, EachByteIsTheCharacterWindowsGivesIt) {
    const struct {
        int page;
        unsigned char byte;
        uint32_t codePoint;
    } cases[] = {
        {1252, 0x80, 0x20AC},  // euro sign
        {1252, 0x8A, 0x0160},  // S with caron
        {1252, 0xE9, 0x00E9},
        {1252, 0x81, 0x0081},  // undefined: the control character of the same value
        {1251, 0xC0, 0x0410},  // Cyrillic А
        {1251, 0xFF, 0x044F},  // я
        {1251, 0xA8, 0x0401},  // Ё
        {1251, 0xB4, 0x0491},  // ґ
        {1251, 0x98, 0x0098},  // undefined
        {1250, 0xA3, 0x0141},  // Ł
        {1250, 0xB3, 0x0142},  // ł
        {1250, 0x8E, 0x017D},  // Ž
        {1250, 0x9E, 0x017E},  // ž
        {1253, 0xC1, 0x0391},  // Greek Α
        {1258, 0xCC, 0x0300},  // a combining accent stays a character of its own
        {874, 0xA1, 0x0E01},   // Thai ko kai
    };
    for (const auto& c : cases) {
        const CodePage page(c.page);
        ASSERT_EQ(page.State(), CodePageState::Ready) << c.page;
        EXPECT_EQ(page.CodePointOf(c.byte), c.codePoint) << c.page << " byte " << int{c.byte};
    }
    for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        const CodePage page(number);
        EXPECT_EQ(page.State(), CodePageState::Ready) << number;
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(page.CodePointOf(static_cast<unsigned char>(b)), b);
    }
}

TEST(CodePage, NamesBecomeUtf8) {
    EXPECT_EQ(CodePage(1251).ToUtf8("sound.\xCC\xF3\xE7\xFB\xEA\xE0.h4d"),
              "sound.\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0.h4d");  // Музыка
    EXPECT_EQ(CodePage(1252).ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(CodePage(1258).ToUtf8("a\xCC"), "a\xCC\x80");  // not joined into one character
}

TEST(CodePage, OnlySingleByteWindowsPagesAreReady) {
    for (const int number : {0, 437, 850, 932, 1200, 1249, 1259, 28591, 65001, -1252}) {
        const CodePage page(number);
        EXPECT_EQ(page.State(), CodePageState::NotSingleByteWindows) << number;
        EXPECT_EQ(page.ToUtf8("a\xE9"), "a\xC3\xA9");  // bytes as their own code points
    }
}

TEST(NameKey, UpperCasesTheLettersOfEveryCodePageAsWindowsDoes) {
    const struct {
        const char* label;
        std::string lower, upper;
    } same[] = {
        {"Latin-1", "caf\xC3\xA9 \xC3\xBF", "CAF\xC3\x89 \xC5\xB8"},
        {"1252 extras", "\xC5\xA1\xC5\x93\xC5\xBE\xC6\x92", "\xC5\xA0\xC5\x92\xC5\xBD\xC6\x91"},
        {"Cyrillic", "\xD0\xBC\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0",  // музыка
         "\xD0\x9C\xD0\xA3\xD0\x97\xD0\xAB\xD0\x9A\xD0\x90"},
        {"Cyrillic with marks", "\xD1\x91\xD1\x97\xD1\x9E\xD2\x91",  // ёїўґ
         "\xD0\x81\xD0\x87\xD0\x8E\xD2\x90"},
        {"Latin Extended-A", "\xC5\x82\xC3\xB3\xC5\xBA\xC4\x8D\xC4\x9F\xC5\x91",  // łóźčğő
         "\xC5\x81\xC3\x93\xC5\xB9\xC4\x8C\xC4\x9E\xC5\x90"},
        {"Greek", "\xCE\xB1\xCF\x82\xCE\xAC\xCF\x8E\xCF\x8A",  // αςάώϊ
         "\xCE\x91\xCE\xA3\xCE\x86\xCE\x8F\xCE\xAA"},
        {"Vietnamese", "\xC6\xA1\xC6\xB0", "\xC6\xA0\xC6\xAF"},  // ơư
    };
    for (const auto& c : same) {
        EXPECT_EQ(NameKey(c.lower), NameKey(c.upper)) << c.label;
        EXPECT_EQ(NameKey(c.upper), c.upper) << c.label;
    }
    // Windows gives the dotless i no capital, and the dotted capital I no small letter.
    EXPECT_NE(NameKey("\xC4\xB1"), NameKey("I"));
    EXPECT_NE(NameKey("i"), NameKey("\xC4\xB0"));
    EXPECT_EQ(NameKey("\xD7\xA9\xD9\x85"), "\xD7\xA9\xD9\x85");  // Hebrew, Arabic: no case
    EXPECT_EQ(NameKey("a\xFF\xC3"), "A\xFF\xC3");                // not UTF-8: kept as it is
}
