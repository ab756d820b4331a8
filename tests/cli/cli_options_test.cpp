// The command line as people type it: options and the archive in any order in
// every command, each use of --type and --name taking one value; and each
// usage error said in the program's words, naming the option at fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "CliFixtures.h"
#include "CliRunner.h"

namespace {

using cli::Contains;
using cli::RunCli;
using Args = std::vector<std::string>;

// Gives each test a fresh folder with one small archive whose four entries can be told apart by
// their content: A and B as gzip members under sound, C stored plain under bink, and D under a
// name that begins with a dash. A test's expected text can therefore be read off the letters: "AB"
// means both sounds and nothing else.
class CliOptions : public ::testing::Test {
protected:
    // Runs before each test body, after the members below are initialised, so the archive's path
    // is already set when the bytes are written to it.
    void SetUp() override {
        fixture::Archive a;
        a.AddEntry("sound.a.h4d", fixture::GzipMember("A"));
        a.AddEntry("sound.b.h4d", fixture::GzipMember("B"));
        a.AddEntry("bink.c.h4d", "C");
        // Neither --type sound nor --type bink picks this entry, so it shows when a filter lets
        // too much through. Its leading dash also makes it the entry that cat can be given only
        // after "--".
        a.AddEntry("-odd.h4d", fixture::GzipMember("D"));
        fixture::WriteFileBytes(archive, a.Bytes());
    }
    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both initialisers call dir.File.
    TempFolder dir;
    const std::string archive = dir.File("a.h4r");
    // Only a path: SetUp doesn't create the folder, and the usage error test relies on that when
    // it checks that the folder still doesn't exist.
    const std::string out = dir.File("out");
};

}  // namespace

TEST_F(CliOptions, OptionsAndTheArchiveComeInAnyOrder) {
    const std::string& A = archive;
    // list: the names listed.
    const struct {
        Args args;
        // The names that must appear; whichever of the four entry names is left out here must be
        // absent from the output.
        std::vector<std::string> listed;
    } lists[] = {
        {{"list", "--type", "sound", A}, {"sound.a.h4d", "sound.b.h4d"}},
        {{"list", "--type=sound", A}, {"sound.a.h4d", "sound.b.h4d"}},
        {{"list", A, "--type", "sound"}, {"sound.a.h4d", "sound.b.h4d"}},
        {{"list", "--name", "*.b.*", A}, {"sound.b.h4d"}},
        {{"list", "--type", "bink", "--type", "sound", A},
         {"sound.a.h4d", "sound.b.h4d", "bink.c.h4d"}},
        {{"list", "--tsv", "--type", "sound", "--name", "*a*", A}, {"sound.a.h4d"}},
        {{"list", "--codepage", "01252", "--type", "bink", A}, {"bink.c.h4d"}},  // decimal
    };
    for (const auto& c : lists) {
        // Reads the second and third words, so each row in these tables needs at least three,
        // counting the command: {"list", "--type=sound", A} has just enough.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        const cli::Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Checks all four names both ways, so a filter that is ignored fails as surely as one that
        // drops too much. The search is for a substring anywhere in the output, so the order of
        // the listing isn't tested.
        for (const char* name : {"sound.a.h4d", "sound.b.h4d", "bink.c.h4d", "-odd.h4d"}) {
            const bool wanted = std::find(c.listed.begin(), c.listed.end(), name) != c.listed.end();
            EXPECT_EQ(Contains(r.out, name), wanted) << name << " in\n" << r.out;
        }
    }

    // extract: the tree.
    const std::map<std::string, std::string> sounds = {
        {"sound/", ""}, {"sound/a.mp3", "A"}, {"sound/b.mp3", "B"}};
    for (const Args& args : {Args{"extract", "--type", "sound", A, "-o", out},
                             Args{"extract", "--type=sound", A, "-o", out},
                             Args{"extract", "--name", "sound.*", A, "-o", out},
                             Args{"extract", "-o", out, "--type", "sound", A},
                             Args{"extract", "-q", "-j", "2", "--type", "sound", A, "-o", out},
                             Args{"extract", A, "-o", out, "--type", "sound", "-v"}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        // Without this, files from the previous row could make a run that wrote nothing pass. On
        // the first row there is no folder yet, which remove_all accepts.
        std::filesystem::remove_all(out);
        const cli::Result r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Compares the whole tree, folders included, so a stray bink or -odd file fails the row as
        // well as a missing sound.
        EXPECT_EQ(fixture::TreeOf(out), sounds);
    }

    // cat: the bytes, the names given first.
    const struct {
        Args args;
        // The exact standard output. In the row that expects "CAB", the named bink.c.h4d gives C
        // first, then the sound.* pattern adds A and B in archive order.
        std::string bytes;
    } cats[] = {
        {{"cat", "--type", "sound", A}, "AB"},
        {{"cat", A, "--type", "sound"}, "AB"},
        {{"cat", "--type", "bink", A, "sound.b.h4d"}, "BC"},
        {{"cat", "--name", "sound.*", A, "bink.c.h4d"}, "CAB"},
        {{"cat", A, "--", "-odd.h4d"}, "D"},
    };
    for (const auto& c : cats) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        const cli::Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Equality, not a search: a separator or a newline added between entries would fail here.
        EXPECT_EQ(r.out, c.bytes);
    }

    // Only acceptance is checked here: a value attached to its short option (-j2), -q together
    // with -v, and options on either side of the archive must all end with 0.
    for (const Args& args :
         {Args{"test", "-j", "2", A}, Args{"test", A, "-j2", "-q"}, Args{"test", "-q", "-v", A},
          Args{"info", "--json", A}, Args{"info", A, "--codepage", "1251"}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        EXPECT_EQ(RunCli(args).exitCode, 0);
    }

    // pack: the tree as extract made it, packed back unchanged, byte for byte.
    ASSERT_EQ(RunCli({"extract", A, "-o", out}).exitCode, 0);
    const std::string packed = dir.File("new.h4r");
    for (const Args& args : {Args{"pack", "-o", packed, A, out},
                             Args{"pack", A, "-q", "-o", packed, out, "-j", "1"}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        // Otherwise the second row could pass by comparing the archive that the first row left.
        std::filesystem::remove(packed);
        const cli::Result r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(fixture::ReadFileBytes(packed), fixture::ReadFileBytes(A));
    }

    // diff: the sounds alike, the video not; --type where it stands.
    fixture::Archive other;
    // Same names and same sounds as the first archive; only the content of bink.c.h4d differs, so
    // a diff limited to sound has nothing to report.
    other.AddEntry("sound.a.h4d", fixture::GzipMember("A"));
    other.AddEntry("sound.b.h4d", fixture::GzipMember("B"));
    other.AddEntry("bink.c.h4d", "another video");
    other.AddEntry("-odd.h4d", fixture::GzipMember("D"));
    const std::string B = dir.File("b.h4r");
    fixture::WriteFileBytes(B, other.Bytes());
    // Shows that the two archives do differ when unfiltered. Without it, the zeros expected below
    // would also come from a diff that finds nothing at all.
    ASSERT_EQ(RunCli({"diff", A, B}).exitCode, 1);
    for (const Args& args :
         {Args{"diff", "--type", "sound", A, B}, Args{"diff", A, "--type", "sound", B},
          Args{"diff", A, B, "--type=sound"}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const cli::Result r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliOptions, UsageErrorsNameTheOptionAtFault) {
    const std::string& A = archive;
    const struct {
        Args args;
        // Written without the "h4rx-cli: " in front and the newline at the end, which the
        // comparison below adds.
        std::string says;  // all of standard error
    } cases[] = {
        {{"list", "-o", "x", A}, "list: unknown option -o; see h4rx-cli list --help"},
        {{"list", "--frob", A}, "list: unknown option --frob; see h4rx-cli list --help"},
        {{"--frob", "list", A}, "unknown option --frob; see h4rx-cli list --help"},
        {{"--frob"}, "unknown option --frob; see h4rx-cli --help"},
        {{"cat", A, "-x"},
         "cat: unknown option -x (an entry name that begins with \"-\" goes after --); see "
         "h4rx-cli cat --help"},
        {{"list", A, A},
         "list: one archive at a time; " + A + " is one too many; see h4rx-cli list --help"},
        {{"list"}, "list: ARCHIVE is missing; see h4rx-cli list --help"},
        {{},
         "a command is missing: list, extract, cat, test, pack, diff or info; see h4rx-cli --help"},
        {{"extract", A, "-o"}, "extract: -o/--output needs a value; see h4rx-cli extract --help"},
        {{"extract", A, "-o", "a", "-o", "b"}, "-o/--output: given 2 times (a, b); give it once"},
        {{"extract", A, "-o", ""},
         "-o/--output: the folder's name is empty (the current folder is \".\")"},
        {{"test", "-j", "abc", A}, "-j/--threads abc: not a decimal number"},
        {{"test", "--threads=0", A}, "-j/--threads 0: not in the range 1 to 256"},
        {{"extract", A, "-j", "257", "-o", out}, "-j/--threads 257: not in the range 1 to 256"},
        {{"test", "-j", "2", "-j", "2", A}, "-j/--threads: given 2 times (2, 2); give it once"},
        {{"list", "--codepage", "0x4e4", A}, "--codepage 0x4e4: not a decimal number"},
        {{"list", "--codepage", "-1252", A}, "--codepage -1252: not a decimal number"},
        {{"list", "--json", "--tsv", A}, "list: --json excludes --tsv; see h4rx-cli list --help"},
        // A flag takes no value, not even one that reads as "no".
        {{"info", "--json=abc", A}, "info: --json takes no value; see h4rx-cli info --help"},
        {{"extract", A, "--flat=no", "-o", out},
         "extract: --flat takes no value; see h4rx-cli extract --help"},
        {{"test", A, "-q=1"}, "test: -q/--quiet takes no value; see h4rx-cli test --help"},
        // After --, nothing is an option: a word too many is the command's.
        {{"extract", A, "-o", out, "--", "-x"},
         "extract: one archive at a time; -x is one too many; see h4rx-cli extract --help"},
        {{"extract", "--", "-x", A, "-o", out},
         "extract: one archive at a time; " + A + " is one too many; see h4rx-cli extract --help"},
        {{"diff", A, A, A},
         "diff: A and B are all it takes; " + A + " is one too many; see h4rx-cli diff --help"},
        {{"pack", A, out}, "pack: -o/--output is missing; see h4rx-cli pack --help"},
        {{"list", "--codepage", "", A}, "--codepage \"\": not a decimal number"},
        {{"extract", A, "-o", "", "-o", out},
         "-o/--output: given 2 times (\"\", " + out + "); give it once"},
        {{"list", "--codepage", "99999", A},
         "--codepage 99999: not a single-byte Windows code page (874, 1250 to 1258)"},
        {{"list", "--codepage", "01253000000000000000000", A},
         "--codepage 01253000000000000000000: not a single-byte Windows code page (874, 1250 to "
         "1258)"},
    };
    for (const auto& c : cases) {
        // Labelled by the message and not by the words typed, since some rows have fewer than
        // three words and one has none.
        SCOPED_TRACE(c.says);
        const cli::Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // The whole of standard error must match, so a second message or an added warning fails
        // the row too.
        EXPECT_EQ(r.err, "h4rx-cli: " + c.says + "\n");
        EXPECT_EQ(r.out, "");
    }
    // Nothing was written: not into the folder named, nor the current one.
    EXPECT_FALSE(std::filesystem::exists(out));
    // A relative path, looked up in the folder the test itself runs in: this is where an extract
    // with an empty or missing -o value could have put its files. A folder named sound that was
    // already there would fail the check.
    EXPECT_FALSE(std::filesystem::exists("sound"));
}
