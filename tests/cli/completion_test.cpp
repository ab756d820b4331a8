// The bash completion script, sourced into bash and asked as bash asks it:
// commands, each command's options, the values of --type and --codepage,
// archives, and cat's entry names from the archive on the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "archive/EntryTypes.h"

namespace {

// Shell-quoted: every character literal.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

using Words = std::vector<std::string>;

// What the completion offers for the last of words, sorted; and whether it
// told bash that they are file names (compopt -o filenames), so that bash
// quotes a name's spaces and marks a folder with "/" as it puts it on the line.
struct Offer {
    Words words;
    bool fileNames = false;
};

Offer Ask(const Words& words) {
    // compopt works only inside a completion bash itself runs: here it notes its use.
    std::string script = "source " + Quoted(H4RX_COMPLETION) +
                         "\ncompopt() { [[ \"$*\" == \"-o filenames\" ]] && FILENAMES=1; }"
                         "\nCOMP_WORDS=(";
    for (const std::string& w : words) script += Quoted(w) + " ";
    script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
              "\n_h4rx_cli\necho \"filenames=${FILENAMES:-0}\"\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort\n";
    TempFolder dir("script");
    fixture::WriteFileBytes(dir.File("complete.sh"), script);
    FILE* shell = popen(("bash " + Quoted(dir.File("complete.sh"))).c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, shell)) > 0) out.append(buffer, n);
    pclose(shell);
    Offer offer;
    std::istringstream lines(out);
    std::string first;
    std::getline(lines, first);
    offer.fileNames = first == "filenames=1";
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) offer.words.push_back(line);
    return offer;
}

Words Complete(const Words& words) {
    return Ask(words).words;
}

// Files or entry names, offered as file names.
void ExpectNames(const Words& words, const Words& offered) {
    const Offer offer = Ask(words);
    EXPECT_EQ(offer.words, offered);
    EXPECT_TRUE(offer.fileNames) << "no compopt -o filenames";
}

}  // namespace

TEST(Completion, OffersCommandsOptionsAndValues) {
    const struct {
        Words words;
        Words offered;
    } cases[] = {
        {{"h4rx-cli", ""},
         {"--help", "--version", "cat", "diff", "extract", "info", "list", "pack", "test"}},
        {{"h4rx-cli", "e"}, {"extract"}},
        {{"h4rx-cli", "--version", "l"}, {"list"}},
        {{"h4rx-cli", "extract", "--no"}, {"--no-extensions", "--no-gunzip"}},
        {{"h4rx-cli", "info", "-"}, {"--codepage", "--help", "--json"}},
        {{"h4rx-cli", "cat", "a.h4r", "--f"}, {"--force"}},
        {{"h4rx-cli", "pack", "a.h4r", "dir", "--a"}, {"--add"}},
        {{"h4rx-cli", "diff", "--j"}, {"--json"}},
        {{"h4rx-cli", "cat", "--type", "b"}, {"battlefield_preset_map", "bink", "bitmap_raw"}},
        {{"h4rx-cli", "list", "--codepage", "125"},
         {"1250", "1251", "1252", "1253", "1254", "1255", "1256", "1257", "1258"}},
        {{"h4rx-cli", "list", "--name", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[1] + " ... '" + c.words.back() + "'");
        const Offer offer = Ask(c.words);
        EXPECT_EQ(offer.words, c.offered);
        EXPECT_FALSE(offer.fileNames);  // words, not files: nothing to quote
    }
}

TEST(Completion, OffersEveryTypeOfTheTypeTable) {
    Words types;
    for (const EntryType& type : KnownEntryTypes()) types.push_back(type.name);
    std::sort(types.begin(), types.end());
    EXPECT_EQ(Complete({"h4rx-cli", "extract", "--type", ""}), types);
}

TEST(Completion, OffersArchivesThenCatsEntryNames) {
    TempFolder dir;
    fixture::Archive a;
    a.AddRecord("sound.music.theme.h4d", 1, 1);
    a.AddRecord("sound.music.battle.h4d", 1, 1);
    a.AddRecord("bink.intro.h4d", 1, 1);
    fixture::WriteFileBytes(dir.File("game.h4r"), a.Bytes());
    fixture::WriteFileBytes(dir.File("notes.txt"), "");
    std::filesystem::create_directory(dir.File("sub"));
    const std::string program = cli::ProgramPath();

    ExpectNames({program, "list", dir.File("")}, {dir.File("game.h4r"), dir.File("sub")});
    // pack takes a folder after its archive, diff a second archive, pack's -o
    // an archive, extract's -o a folder.
    ExpectNames({program, "pack", dir.File("game.h4r"), dir.File("")}, {dir.File("sub")});
    ExpectNames({program, "diff", dir.File("game.h4r"), dir.File("")},
                {dir.File("game.h4r"), dir.File("sub")});
    ExpectNames({program, "pack", "-o", dir.File("")}, {dir.File("game.h4r"), dir.File("sub")});
    ExpectNames({program, "extract", "-o", dir.File("")}, {dir.File("sub")});
    ExpectNames({program, "cat", "--no-gunzip", dir.File("game.h4r"), "sound.m"},
                {"sound.music.battle.h4d", "sound.music.theme.h4d"});
    ExpectNames({program, "cat", "--type", "bink", dir.File("game.h4r"), ""},
                {"bink.intro.h4d", "sound.music.battle.h4d", "sound.music.theme.h4d"});
}

TEST(Completion, TakesArchivesWithSpacesOptionValuesAndNamesAfterTheEnd) {
    TempFolder dir;
    const std::string folder = dir.File("my games");
    std::filesystem::create_directory(folder);
    const std::string archive = folder + "/heroes four.h4r";
    fixture::Archive a;
    a.AddRecord("sound.music.theme.h4d", 1, 1);
    a.AddRecord("-odd.one.h4d", 1, 1);
    a.AddRecord("bink.with space.h4d", 1, 1);
    fixture::WriteFileBytes(archive, a.Bytes());
    // As typed: a backslash before each space, or the whole in quotes.
    std::string escaped;
    for (const char c : archive) escaped += c == ' ' ? std::string("\\ ") : std::string(1, c);
    const std::string quoted = "'" + archive + "'";
    const std::string program = cli::ProgramPath();
    const Words all = {"-odd.one.h4d", "bink.with space.h4d", "sound.music.theme.h4d"};
    const struct {
        const char* label;
        Words words;
        Words offered;
        bool fileNames = true;  // archives and names; options and types are words
    } cases[] = {
        {"an archive in a folder with a space", {program, "list", folder + "/he"}, {archive}},
        {"escaped", {program, "cat", escaped, "sound."}, {"sound.music.theme.h4d"}},
        {"quoted", {program, "cat", "--no-gunzip", quoted, "bink.w"}, {"bink.with space.h4d"}},
        {"a name with a space, typed escaped",
         {program, "cat", quoted, "bink.with\\ s"},
         {"bink.with space.h4d"}},
        {"options, then names after --",
         {program, "cat", quoted, "-"},
         {"--codepage", "--force", "--help", "--name", "--no-gunzip", "--type"},
         false},
        {"names after --", {program, "cat", quoted, "--", "-"}, {"-odd.one.h4d"}},
        {"an option's value is not the archive",
         {program, "cat", "--type", "bink", quoted, ""},
         all},
        {"nor after =", {program, "cat", "--type", "=", "bink", quoted, ""}, all},
        {"nor a thread count", {program, "test", "-j", "2", folder + "/he"}, {archive}},
        {"a value after =",
         {program, "list", "--type", "=", "ba"},
         {"battlefield_preset_map"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Offer offer = Ask(c.words);
        EXPECT_EQ(offer.words, c.offered);
        EXPECT_EQ(offer.fileNames, c.fileNames);
    }
}
