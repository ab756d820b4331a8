// diff as a modder runs it on the game's archive and a mod's: what is only in
// one, what changed (and whether only in how it is stored), which records'
// other fields differ; exit codes as cmp and diff give them.
#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "CliRunner.h"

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
