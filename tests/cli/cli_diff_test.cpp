// diff as a modder runs it on the game's archive and a mod's: what is only in
// one, what changed (and whether only in how it is stored), which records'
// other fields differ; exit codes as cmp and diff give them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/OddNames.h"
#include "testsupport/SampleContent.h"

namespace fs = std::filesystem;

namespace {

using cli::RunCli;

class CliDiff : public ::testing::Test {
protected:
    cli::Result Diff(const fixture::Archive& a, const fixture::Archive& b,
                     std::vector<std::string> options = {}) {
        fixture::WriteFileBytes(first, a.Bytes());
        fixture::WriteFileBytes(second, b.Bytes());
        std::vector<std::string> args = {"diff", first, second};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args);
    }
    TempFolder dir;
    std::string first = dir.File("game.h4r");
    std::string second = dir.File("mod.h4r");
};

}  // namespace

TEST_F(CliDiff, NamesWhatTellsTheArchivesApart) {
    fixture::Archive game, mod;
    game.AddEntry("sound.same.h4d", fixture::GzipMember("same"));
    mod.AddEntry("sound.same.h4d", fixture::GzipMember("same"));
    game.AddEntry("sound.gone.h4d", fixture::GzipMember("gone"));
    mod.AddEntry("sound.new.h4d", fixture::GzipMember("new"));
    game.AddEntry("sound.edited.h4d", fixture::GzipMember("before"));
    mod.AddEntry("sound.edited.h4d", fixture::GzipMember("after"));
    // Packed again at another level: other stored bytes, the same content.
    game.AddEntry("strings.repacked.h4d", fixture::GzipMember("text text text text text"));
    mod.AddEntry("strings.repacked.h4d",
                 fixture::GzipMember("text text text text text", fixture::Compression::kFastest));
    game.AddEntry("bink.fields.h4d", "video").afterSize = "12345678";
    mod.AddEntry("bink.fields.h4d", "video");
    // A name twice: matched in order, the second one differs.
    game.AddEntry("bink.twice.h4d", "one");
    game.AddEntry("bink.twice.h4d", "two");
    mod.AddEntry("bink.twice.h4d", "one");
    mod.AddEntry("bink.twice.h4d", "TWO");

    const cli::Result r = Diff(game, mod);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(cli::Lines(r.out), "only in " + first + ": sound.gone.h4d\n" +
                                     "changed: sound.edited.h4d\n"
                                     "changed, same content: strings.repacked.h4d\n"
                                     "fields differ: bink.fields.h4d (after_size)\n"
                                     "changed: bink.twice.h4d\n"
                                     "only in " +
                                     second + ": sound.new.h4d\n");

    const cli::Result json = Diff(game, mod, {"--json", "--type", "strings"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(cli::Lines(json.out),
              "[\n {\n  \"name\": \"strings.repacked.h4d\",\n  \"status\": \"changed\",\n"
              "  \"same_content\": true\n }\n]\n");

    const cli::Result same = Diff(game, game);
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");
    const cli::Result filtered = Diff(game, mod, {"--name", "sound.same*"});
    EXPECT_EQ(filtered.exitCode, 0) << filtered.out;
}

TEST_F(CliDiff, TroubleEndsWithTwo) {
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("a"));
    fixture::WriteFileBytes(first, a.Bytes());
    fixture::WriteFileBytes(dir.File("text.txt"), "not an archive");
    fixture::WriteFileBytes(dir.File("cut.h4r"), a.Bytes().substr(0, 20));
    for (const std::string& other :
         {dir.File("missing.h4r"), dir.File("text.txt"), dir.File("cut.h4r")}) {
        SCOPED_TRACE(other);
        const cli::Result r = RunCli({"diff", first, other});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Names in the code page given, selectors and JSON as in list. A selector
// that takes no entry of either archive is trouble: nothing was compared.
TEST_F(CliDiff, CodePageSelectorsAndJson) {
    // "sound.кот.h4d" and "sound.пёс.h4d" in code page 1251.
    const std::string cat = "sound.\xEA\xEE\xF2.h4d", dog = "sound.\xEF\xB8\xF1.h4d";
    fixture::Archive game, mod;
    game.AddEntry(cat, fixture::GzipMember("cat"));
    mod.AddEntry(dog, fixture::GzipMember("dog"));
    game.AddEntry("bink.fields.h4d", "video").extra = "L3";
    mod.AddEntry("bink.fields.h4d", "video").second = "2";
    game.AddEntry("bink.changed.h4d", "before");
    mod.AddEntry("bink.changed.h4d", "after");

    const cli::Result json = Diff(game, mod, {"--json", "--codepage", "1251"});
    EXPECT_EQ(json.exitCode, 1) << json.err;
    EXPECT_EQ(cli::Lines(json.out),
              "[\n {\n  \"name\": \"sound.\xD0\xBA\xD0\xBE\xD1\x82.h4d\",\n"
              "  \"status\": \"only_in_first\"\n },\n"
              " {\n  \"name\": \"bink.fields.h4d\",\n  \"status\": \"fields_differ\",\n"
              "  \"fields\": [\n   \"second\",\n   \"extra\"\n  ]\n },\n"
              " {\n  \"name\": \"bink.changed.h4d\",\n  \"status\": \"changed\",\n"
              "  \"same_content\": false\n },\n"
              " {\n  \"name\": \"sound.\xD0\xBF\xD1\x91\xD1\x81.h4d\",\n"
              "  \"status\": \"only_in_second\"\n }\n]\n");
#ifndef _WIN32
    // On Linux names are shown and matched in UTF-8 through the code page.
    const cli::Result text =
        Diff(game, mod, {"--codepage", "1251", "--name", "*.\xD0\x9A\xD0\x9E\xD0\xA2.*"});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_EQ(cli::Lines(text.out), "only in " + first + ": sound.\xD0\xBA\xD0\xBE\xD1\x82.h4d\n");
#endif

    const cli::Result unmatched = Diff(game, mod, {"--type", "sound", "--name", "nothing.*"});
    EXPECT_EQ(unmatched.exitCode, 2) << unmatched.err;
    EXPECT_EQ(unmatched.out, "");
    EXPECT_TRUE(cli::Contains(unmatched.err, "nothing.*")) << unmatched.err;
}

// The round trip on the demo and on the odd names: an archive is the same as
// itself, and one file edited and packed back is the one change.
TEST_F(CliDiff, TellsAnArchiveFromItsEditedRepacking) {
    const struct {
        const char* label;
        std::string bytes;
        std::string file, entry;  // the file edited, and its entry
    } archives[] = {
        {"demo", demo::BuildDemoArchive().bytes, "strings/menu.strings", "strings.menu.h4d"},
        {"odd names", demo::OddNamesArchive(), "sound/Music/a.mp3", "sound.Music.a.h4d"},
    };
    for (const auto& a : archives) {
        SCOPED_TRACE(a.label);
        fixture::WriteFileBytes(first, a.bytes);
        const cli::Result same = RunCli({"diff", first, first});
        EXPECT_EQ(same.exitCode, 0) << same.err;
        EXPECT_EQ(same.out, "");

        const std::string tree = dir.File("tree");
        fs::remove_all(tree);
        RunCli({"extract", first, "-o", tree, "-q"});
        ASSERT_TRUE(fs::exists(tree + "/" + a.file));
        fixture::WriteFileBytes(tree + "/" + a.file, "edited");
        RunCli({"pack", first, tree, "-o", second, "-q"});
        const cli::Result r = RunCli({"diff", first, second});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(cli::Lines(r.out), "changed: " + a.entry + "\n");
    }
}

// Entries whose data runs on past the signed 32-bit positions (sparse files:
// no disk spent) are compared whole, in slices.
TEST_F(CliDiff, ComparesDataPastTheSigned32BitPositions) {
    const int32_t farOffset = INT32_MAX - (1 << 20);
    const std::string bytes = fixture::Noise(3 << 20, 11);
    fixture::Archive a;
    a.AddRecord("bink.far.h4d", farOffset, static_cast<int32_t>(bytes.size()));
    const auto write = [&](const std::string& path, const std::string& data) {
        fixture::WriteFileBytes(path, a.Bytes());
        fs::resize_file(path, int64_t{farOffset} + static_cast<int64_t>(data.size()));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(farOffset);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
    };
    write(first, bytes);
    write(second, bytes);
    const cli::Result same = RunCli({"diff", first, second});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");

    std::string other = bytes;
    other[other.size() - 1] ^= 1;  // past INT32_MAX
    write(second, other);
    const cli::Result changed = RunCli({"diff", first, second});
    EXPECT_EQ(changed.exitCode, 1) << changed.err;
    EXPECT_EQ(cli::Lines(changed.out), "changed: bink.far.h4d\n");
}
