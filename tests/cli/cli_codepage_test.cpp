// Names in their code page (--codepage): an archive made on Russian or
// Central European Windows read as it was written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliFixtures.h"
#include "CliRunner.h"

namespace {

using cli::RunCli;
using Tree = std::map<std::string, std::string>;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// "sound.Музыка.тема.h4d" and "sound.МУЗЫКА.другая.h4d" in code page 1251:
// one folder to Windows.
const std::string kTheme1251 = "sound.\xCC\xF3\xE7\xFB\xEA\xE0.\xF2\xE5\xEC\xE0.h4d";
// Its middle part differs from kTheme1251's by case alone: 0xD3 is the capital of 0xF3, and so on
// by 0x20. No ASCII rule sees that, so the two meet in one folder when case is folded by code page
// 1251.
const std::string kOther1251 = "sound.\xCC\xD3\xC7\xDB\xCA\xC0.\xE4\xF0\xF3\xE3\xE0\xFF.h4d";
const std::string kMusic = "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";  // Музыка in UTF-8
const std::string kTheme = "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB0";                  // тема
const std::string kOther = "\xD0\xB4\xD1\x80\xD1\x83\xD0\xB3\xD0\xB0\xD1\x8F";       // другая
const std::string kMusicUpper = "\xD0\x9C\xD0\xA3\xD0\x97\xD0\xAB\xD0\x9A\xD0\x90";  // МУЗЫКА

class CliCodePage : public ::testing::Test {
protected:
    // Writes over the same path, so a test that loops over cases replaces the archive of the case
    // before.
    std::string Write(const fixture::Archive& a) {
        fixture::WriteFileBytes(archive, a.Bytes());
        return archive;
    }
    // Names in the order list gives them, so an index picks out a record. The archive goes in
    // ahead of the options, which therefore stand last on the command line.
    std::vector<std::string> JsonNames(std::vector<std::string> options) {
        options.insert(options.begin(), {"list", "--json", archive});
        const cli::Result r = RunCli(options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> names;
        for (const auto& e : nlohmann::json::parse(r.out)) names.push_back(e["name"]);
        return names;
    }
    TempFolder dir;
    // Built from dir, so it has to stay declared after it: members are initialized in the order of
    // declaration.
    std::string archive = dir.File("a.h4r");
};

}  // namespace

// On Windows too: JSON spells names in the code page given.
TEST_F(CliCodePage, JsonSpellsNamesInTheCodePageGiven) {
    fixture::Archive a;
    a.AddRecord(kTheme1251, 1, 1);
    // The literal is split before the d because a hex escape takes in every hex digit that
    // follows: \xF3d would be read as one number too large for a char.
    a.AddRecord(
        "sound.\xA3\xF3"
        "d\x9F.h4d",
        1, 1);  // Łódź in 1250
    Write(a);
    EXPECT_EQ(JsonNames({"--codepage", "1251"})[0], "sound." + kMusic + "." + kTheme + ".h4d");
    // In 1250, 0xA3, 0xF3 and 0x9F are Ł, ó and ź, two UTF-8 bytes apiece. The first record's name
    // is not looked at here, since its bytes belong to another page.
    EXPECT_EQ(JsonNames({"--codepage", "1250"})[1],
              "sound.\xC5\x81\xC3\xB3"
              "d\xC5\xBA.h4d");
    // 1252 unless told: the same bytes as Western letters.
    EXPECT_EQ(JsonNames({})[1],
              "sound.\xC2\xA3\xC3\xB3"
              "d\xC5\xB8.h4d");
}

// The numbers fail for different reasons: 65001 is UTF-8, 437 is a single-byte page but a DOS one,
// and 1259 comes just after 1258, the last of the Windows 125x pages.
TEST_F(CliCodePage, PagesThatAreNotSingleByteWindowsOnesAreUsageErrors) {
    fixture::Archive a;
    a.AddRecord("sound.a.h4d", 1, 1);
    Write(a);
    for (const char* page : {"65001", "437", "1259"}) {
        const cli::Result r = RunCli({"list", "--codepage", page, archive});
        EXPECT_EQ(r.exitCode, 2) << page;
        EXPECT_TRUE(Contains(
            r.err, std::string("--codepage ") + page + ": not a single-byte Windows code page"))
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A value that is no number ends with the same code, here through extract.
    EXPECT_EQ(RunCli({"extract", "--codepage", "cyrillic", archive}).exitCode, 2);
}

#ifndef _WIN32
TEST_F(CliCodePage, TheTreeFollowsTheCodePageOnLinux) {
    const struct {
        const char* page;
        std::vector<std::string> names;
        Tree tree;
    } cases[] = {
        {"1251",
         {kTheme1251, kOther1251},
         {{"sound/", ""},
          {"sound/" + kMusic + "/", ""},
          {"sound/" + kMusic + "/" + kTheme + ".mp3", "0"},
          {"sound/" + kMusic + "/" + kOther + ".mp3", "1"}}},
        {"1250",
         {"sound.\xA3\xF3"
          "d\x9F.a.h4d",  // Łódź
          "sound.\xA3\xD3"
          "D\x8F.b.h4d",  // ŁÓDŹ: the same folder
          "sound.\x8E"
          "aba.h4d",  // Žaba
          "SOUND.\x9E"
          "ABA.h4d"},  // žABA: the same file, kept
         {{"sound/", ""},
          {"sound/\xC5\x81\xC3\xB3"
           "d\xC5\xBA/",
           ""},
          {"sound/\xC5\x81\xC3\xB3"
           "d\xC5\xBA/a.mp3",
           "0"},
          {"sound/\xC5\x81\xC3\xB3"
           "d\xC5\xBA/b.mp3",
           "1"},
          {"sound/\xC5\xBD"
           "aba.mp3",
           "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        fixture::Archive a;
        // An entry's content is its position, so the tree shows which entry a file came from. With
        // 1250, entries 2 and 3 fold to one path and the file must still hold "2": the first
        // stays, and the run still exits with 0.
        for (size_t i = 0; i < c.names.size(); ++i)
            a.AddEntry(c.names[i], fixture::GzipMember(std::to_string(i)));
        Write(a);
        // A folder for each page, or the second tree would also hold the first case's files.
        const std::string out = dir.File(std::string("out") + c.page);
        const cli::Result r = RunCli({"extract", archive, "-o", out, "--codepage", c.page});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(fixture::TreeOf(out), c.tree);
    }
}

TEST_F(CliCodePage, NamesShowAndMatchInUtf8OnLinux) {
    fixture::Archive a;
    a.AddEntry(kTheme1251, fixture::GzipMember("theme"));
    a.AddEntry(kOther1251, fixture::GzipMember("other"));
    a.AddEntry("sound.plain.h4d", fixture::GzipMember("plain"));
    Write(a);
    // The pattern is in UTF-8 while the archive's bytes are 1251, and it has to find the folder in
    // both spellings. Matching ignores case, but the rows below show each name in the case it was
    // stored in.
    cli::Result r = RunCli({"list", "--codepage", "1251", "--name", "*." + kMusic + ".*", archive});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> shown;  // the rows' names, after the two number columns
    // A number column is 14 characters wide, so the name starts 28 bytes into the row. A last row
    // without its line end would be missed here and fail the comparison.
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        shown.push_back(r.out.substr(at + 28, end - at - 28));
    EXPECT_EQ(shown, (std::vector<std::string>{"sound." + kMusic + "." + kTheme + ".h4d",
                                               "sound." + kMusicUpper + "." + kOther + ".h4d"}));

    // Upper case in UTF-8 names the entry written in lower case in 1251.
    const std::string upper =
        "SOUND." + kMusicUpper + ".\xD0\xA2\xD0\x95\xD0\x9C\xD0\x90.H4D";  // ТЕМА
    r = RunCli({"cat", "--codepage", "1251", archive, upper});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "theme");
}
#endif
