// Standard output that cannot be written, as every command meets it: a full
// device, no standard output at all, and a pipe whose reader has gone. A
// failed write is said and ends the command with 1; a reader that left ends
// it quietly with 141; nothing is left half-written either way.
#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "CliRunner.h"

using cli::Contains;

TEST(CliOutput, EveryCommandChecksItsWritesAndTheLastFlush) {
    TempFolder dir;
    const std::string archive = dir.File("a.h4r");
    fixture::Archive a;
    // More than the C library holds back, so that writes fail during the run
    // and not only at its end.
    for (int i = 0; i < 600; ++i)
        a.AddEntry("strings.group.item" + std::to_string(i) + ".h4d", fixture::GzipMember("x"));
    a.AddEntry("bink.intro.h4d", "video");
    fixture::WriteFileBytes(archive, a.Bytes());
    const std::string out = dir.File("out");
    // A tree to pack, every entry's file edited so that -v names each.
    const std::string tree = dir.File("tree");
    cli::RunCli({"extract", "-q", archive, "-o", tree});
    for (int i = 0; i < 600; ++i)
        fixture::WriteFileBytes(tree + "/strings/group/item" + std::to_string(i) + ".strings", "y");
    const std::string packed = out + "/new.h4r";
    // And one whose -v line fits the C library's buffer: only the last flush fails.
    const std::string single = dir.File("single.h4r"), singleTree = dir.File("single");
    fixture::Archive one;
    one.AddEntry("bink.intro.h4d", "video");
    fixture::WriteFileBytes(single, one.Bytes());
    cli::RunCli({"extract", "-q", single, "-o", singleTree});
    fixture::WriteFileBytes(singleTree + "/bink/intro.bik", "edited");
    fixture::Archive other;
    for (int i = 0; i < 600; ++i)
        other.AddEntry("strings.other.item" + std::to_string(i) + ".h4d", fixture::GzipMember("x"));
    fixture::WriteFileBytes(dir.File("other.h4r"), other.Bytes());

    const std::vector<std::vector<std::string>> commands = {
        {"list", archive},
        {"list", "--json", archive},
        {"list", "--all", archive},
        {"list", "--tsv", archive},
        {"info", archive},
        {"info", "--json", archive},
        {"test", "-v", archive},
        {"test", archive},  // the verdict alone
        {"extract", "-v", archive, "-o", out},
        {"pack", "-v", archive, tree, "-o", packed},
        {"pack", "-v", single, singleTree, "-o", dir.File("single-new.h4r")},
        {"cat", archive, "bink.intro.h4d"},
        {"--help"},
        {"list", "--help"},
        {"--version"},
    };
    const struct {
        const char* label;
        cli::Stdout to;
        int exitCode;
        const char* says;  // on standard error; "" for nothing at all
    } places[] = {
#ifdef _WIN32
        {"full device", cli::Stdout::FullDevice, 1, "cannot write standard output: "},
        {"closed", cli::Stdout::Closed, 1, "cannot write standard output: "},
#else
        // The system's own reason, whichever write or flush failed first.
        {"full device", cli::Stdout::FullDevice, 1,
         "cannot write standard output: No space left on device"},
        {"closed", cli::Stdout::Closed, 1, "cannot write standard output: Bad file descriptor"},
#endif
        {"reader gone", cli::Stdout::ClosedPipe, 141, ""},
    };
    for (const auto& place : places) {
        for (const auto& args : commands) {
            std::string label = place.label;
            for (const std::string& arg : args) label += " " + arg;
            SCOPED_TRACE(label);
            std::filesystem::remove_all(out);
            const cli::Result r = cli::RunCli(args, {place.to});
            EXPECT_EQ(r.exitCode, place.exitCode) << r.err;
            if (*place.says)
                EXPECT_TRUE(Contains(r.err, place.says)) << r.err;
            else
                EXPECT_EQ(r.err, "");
            if (std::filesystem::exists(out)) {
                EXPECT_EQ(cli::TemporaryFiles(out), 0);
            }
        }
        // diff's 1 says the archives differ: a write that failed is trouble, 2.
        SCOPED_TRACE(std::string(place.label) + " diff");
        const cli::Result r = cli::RunCli({"diff", archive, dir.File("other.h4r")}, {place.to});
        EXPECT_EQ(r.exitCode, place.exitCode == 1 ? 2 : place.exitCode) << r.err;
        if (*place.says) {
            EXPECT_TRUE(Contains(r.err, place.says)) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}
