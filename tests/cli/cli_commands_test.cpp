// list, info and test as a user runs them: output, messages and exit codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "Version.h"
#include "archive/RowText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <thread>
#endif

namespace {

using cli::RunCli;

class CliCommands : public ::testing::Test {
protected:
    // A test that needs a special file name passes its own; the rest share a.h4r in the test's
    // folder.
    std::string Write(const fixture::Archive& a, const std::string& name = "a.h4r") {
        const std::string path = dir.File(name);
        fixture::WriteFileBytes(path, a.Bytes());
        return path;
    }
    TempFolder dir;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The two number columns of a row, as the window lists them.
std::string MakeRow(int32_t size, int32_t offset) {
    // Takes size before offset, the reverse of AddRecord: a record added with (1, 2) is expected
    // as MakeRow(2, 1). The widths come from MakeRowText, so a change to them passes unseen here;
    // the first list test spells the columns out and would catch it.
    return MakeRowText(size, offset, "");
}

}  // namespace

TEST_F(CliCommands, ListShowsTheWindowsRowsAndJsonRoundTripsTheNumbers) {
    fixture::Archive a;
    a.AddRecord("sound.music.theme.h4d", 56, 1234);
    a.AddRecord("old", 1, 1).extra = "x";  // passed over
    // The extremes of a 32-bit offset and size, with a name whose accented letters are single
    // bytes in the archive.
    a.AddRecord("Bink.\xC9t\xE9.h4d", INT32_MIN, INT32_MAX);
    // An empty name is no reason to pass a record over: it still gets a row and a JSON entry. The
    // extra byte is what keeps "old" out of both.
    a.AddRecord("", -1, -1);
    const std::string path = Write(a);

    cli::Result r = RunCli({"list", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Numbers are right-aligned in 14 columns: 1,234 follows 9 spaces, and -2,147,483,648 fills
    // all 14, so it touches the number before it.
    const std::string rows = std::string(9, ' ') + "1,234" + std::string(12, ' ') + "56" +
                             "sound.music.theme.h4d\n" + " 2,147,483,647-2,147,483,648Bink." +
#ifdef _WIN32
                             "\xC9t\xE9"
#else
                             "\xC3\x89t\xC3\xA9"  // shown in UTF-8, as Linux names it
#endif
                             ".h4d\n" +
                             std::string(12, ' ') + "-1" + std::string(12, ' ') + "-1\n";
    EXPECT_EQ(r.out, rows);
    EXPECT_EQ(r.err, "");

    r = RunCli({"list", "--json", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), 3u);
    // The third record has index 2, because one that is passed over uses up no index.
    EXPECT_EQ(json[1]["index"], 2);
    EXPECT_EQ(json[1]["name"], "Bink.\xC3\x89t\xC3\xA9.h4d");
    EXPECT_EQ(json[1]["type"], "bink");
    // Read as 64 bits so that a number written unsigned shows up: 4294967295 in place of -1 would
    // wrap back to -1 if it were read as 32 bits.
    EXPECT_EQ(json[1]["size"].get<int64_t>(), INT32_MAX);
    EXPECT_EQ(json[1]["offset"].get<int64_t>(), INT32_MIN);
    EXPECT_EQ(json[2]["size"].get<int64_t>(), -1);
    EXPECT_EQ(json[0]["offset"].get<int64_t>(), 56);
}

TEST_F(CliCommands, ListFiltersByTypeAndName) {
    fixture::Archive a;
    for (const char* name : {"sound.a.h4d", "SOUND.b.h4d", "bink.a.h4d", "strings.a.h4d"})
        a.AddRecord(name, 1, 1);
    const std::string path = Write(a);
    auto names = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"list", "--json"});
        args.push_back(path);
        std::vector<std::string> found;
        for (const auto& e : nlohmann::json::parse(RunCli(args).out)) found.push_back(e["name"]);
        return found;
    };
    // A type is matched without regard to case, and the name comes back as stored.
    EXPECT_EQ(names({"--type", "sound"}), (std::vector<std::string>{"sound.a.h4d", "SOUND.b.h4d"}));
    // Giving --type again widens the selection, and the result keeps the archive's order.
    EXPECT_EQ(names({"--type", "bink", "--type", "strings"}),
              (std::vector<std::string>{"bink.a.h4d", "strings.a.h4d"}));
    EXPECT_EQ(names({"--name", "*.A.*"}),
              (std::vector<std::string>{"sound.a.h4d", "bink.a.h4d", "strings.a.h4d"}));
    // Together the two options narrow: *b* alone would also take bink.a.h4d, and --type sound
    // alone would also take sound.a.h4d.
    EXPECT_EQ(names({"--type", "sound", "--name", "*b*"}),
              (std::vector<std::string>{"SOUND.b.h4d"}));
}

// Three readable records come before the damaged one. The commands are to do their work on those
// three and still end with 3, so a script can tell a partial result from a full one.
TEST_F(CliCommands, DamagedIndexListsWhatComesBeforeAndSaysWhereThroughEveryCommand) {
    fixture::Archive a;
    a.AddEntry("sound.one.h4d", fixture::GzipMember("one"));
    a.AddEntry("sound.two.h4d", fixture::GzipMember("two"));
    a.AddEntry("sound.three.h4d", fixture::GzipMember("three"));
    a.AddRecord("liar", 0, 0).nameLength = 0xFFFF;  // its name would run past the end
    const std::string path = Write(a);
    const std::string where = "damaged at byte";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", path},
                                                 {"list", "--all", "--json", path},
                                                 {"info", "--json", path},
                                                 {"test", path},
                                                 {"cat", path, "--type", "sound"},
                                                 {"extract", "-q", path, "-o", dir.File("out")}}) {
        SCOPED_TRACE(args[0]);
        const cli::Result r = RunCli(args);
        EXPECT_EQ(r.exitCode, 3);
        // The damage is reported on standard error, so it reaches the user with --json and with -q
        // as well, and JSON on standard output stays parseable.
        EXPECT_TRUE(Contains(r.err, where)) << r.err;
        // Records are counted from 1 here, as they are in damaged_record below.
        EXPECT_TRUE(Contains(r.err, "record 4 of 4")) << r.err;
    }
    // Three rows of 28 columns, names of 13, 13 and 15 characters, and three line ends: 128 bytes,
    // so nothing of the damaged record is listed.
    EXPECT_EQ(RunCli({"list", path}).out.size(), 3 * 28 + 13 + 13 + 15 + 3u);
    EXPECT_EQ(nlohmann::json::parse(RunCli({"info", "--json", path}).out)["damaged_record"], 4);
    // The folder was made by the extract run in the loop above.
    EXPECT_EQ(fixture::TreeOf(dir.File("out")).size(), 4u);  // sound/ and its three files
}

TEST_F(CliCommands, FilesThatAreNoArchiveAndUsageErrorsExitWithTwo) {
    // The text starts with h4r in small letters and has H4R further on; neither may make it pass
    // for an archive.
    fixture::WriteFileBytes(dir.File("text.txt"), "h4r is not H4R");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"list", dir.File("text.txt")}, "not an H4R archive"},
        {{"info", dir.File("missing.h4r")}, "cannot read the file"},
        {{"test", dir.File("text.txt")}, "not an H4R archive"},
        {{"extract", dir.File("missing.h4r"), "-o", dir.File("out")}, "cannot read the file"},
        {{}, "a command is missing"},
        {{"frob", dir.File("text.txt")}, "h4rx-cli: frob: no such command; see h4rx-cli --help\n"},
        {{"list"}, "ARCHIVE is missing"},
        {{"extract", "--frobnicate", dir.File("text.txt")}, "frobnicate"},
    };
    for (const auto& c : cases) {
        const cli::Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        // Most cases give a part of the message, so its wording around that part may change. The
        // unknown command's line is given in full, with its pointer to --help.
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    }
    // One of the cases named this folder to extract into; an archive that cannot be read must not
    // leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

TEST_F(CliCommands, HelpAndVersion) {
    cli::Result r = RunCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The number comes from Version.h, so a new version needs no change here.
    EXPECT_EQ(r.out, std::string("h4rx-cli ") + H4RX_VERSION + "\n");
    r = RunCli({"extract", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "--no-gunzip"));
    // These phrases are searched for as they stand, so a line break put inside one when the help
    // is rewrapped fails the test as surely as a change of words.
    EXPECT_TRUE(Contains(r.out, "With --type too, an entry must pass both")) << r.out;
    r = RunCli({"--help"});
    EXPECT_TRUE(Contains(r.out, "130 interrupted")) << r.out;
    EXPECT_TRUE(Contains(r.out, "cat")) << r.out;
    r = RunCli({"cat", "--help"});
    EXPECT_TRUE(Contains(r.out, "--force")) << r.out;
    EXPECT_TRUE(Contains(r.out, "--codepage")) << r.out;
#ifdef _WIN32
    EXPECT_TRUE(Contains(r.out, "names stay in the system's code page")) << r.out;
#endif
}

TEST_F(CliCommands, TestReportsEachFailingEntryAndInfoCountsTypes) {
    fixture::Archive a;
    std::string badCrc = fixture::GzipMember("checked");
    // A gzip member ends with a 4-byte CRC-32 and a 4-byte length, so the eighth byte from the end
    // is the first of the checksum. One flipped bit there leaves the data itself whole: it
    // inflates, and then the check fails.
    badCrc[badCrc.size() - 8] ^= 1;
    a.AddEntry("sound.good.h4d", fixture::GzipMember("fine"));
    a.AddEntry("sound.crc.h4d", badCrc);
    // Neither this entry nor the bink one is gzip data, yet only this one fails: whether plain
    // data is an error depends on the type.
    a.AddEntry("strings.plain.h4d", "not gzip at all");
    a.AddEntry("bink.raw.h4d", "video is stored as it is");
    // The gzip data starts after 16 bytes of header; a check that began at the first byte would
    // count this entry as a failure.
    a.AddEntry("bitmap_raw.pic.h4d", std::string(16, 'H') + fixture::GzipMember("pixels"));
    a.AddRecord("sound.outside.h4d", 10, 1'000'000);
    a.AddRecord("bink.nothing.h4d", -5, 0);  // empty: nothing to read, nothing wrong
    const std::string path = Write(a);

    cli::Result r = RunCli({"test", path});
    EXPECT_EQ(r.exitCode, 1);
    // The three are the bad checksum, the plain strings entry and the range outside the file. The
    // empty record passes but is still among the 7.
    EXPECT_TRUE(Contains(r.out, "FAILED, 3 of 7 entries")) << r.out;
    EXPECT_TRUE(Contains(r.err, "sound.crc.h4d: gzip data damaged")) << r.err;
    EXPECT_TRUE(Contains(r.err, "strings.plain.h4d: not gzip data")) << r.err;
    EXPECT_TRUE(Contains(r.err, "sound.outside.h4d: its data")) << r.err;
    // One line for each failure and nothing more on standard error; the summary goes to standard
    // output.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3);

    r = RunCli({"info", path});
    // Damaged entries do not change how info ends or what it says of the index, which is whole
    // here.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "Rows listed:         7")) << r.out;
    EXPECT_TRUE(Contains(r.out, "Index:               complete")) << r.out;
    // The line break and the spaces around the word keep the search to the row of the type table;
    // the text from there to the next line break is then taken out.
    const size_t sound = r.out.find("\n  sound ");
    ASSERT_NE(sound, std::string::npos) << r.out;
    const std::string line = r.out.substr(sound + 1, r.out.find('\n', sound + 1) - sound - 1);
    EXPECT_TRUE(Contains(line, " 3 ")) << line;
    // The sum takes a record's size as the index states it, even where the data is not in the
    // file: 1,000,000 and two small gzip members, so 1,000, and three more digits.
    EXPECT_TRUE(Contains(line, " 1,000,")) << line;
}

TEST_F(CliCommands, FortyThousandEntriesThroughEveryCommand) {
    fixture::Archive a;
    const std::string gz = fixture::GzipMember("tiny");
    // 40 groups of 1,000 items. The running number makes each name distinct, so no two entries
    // should want the same file.
    for (int i = 0; i < 40'000; ++i)
        a.AddEntry("strings.group" + std::to_string(i % 40) + ".item" + std::to_string(i) + ".h4d",
                   gz);
    const std::string path = Write(a);
    cli::Result r = RunCli({"list", path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 40'000);
    EXPECT_EQ(nlohmann::json::parse(RunCli({"list", "--json", path}).out).size(), 40'000u);
    r = RunCli({"info", path});
    EXPECT_TRUE(Contains(r.out, "Entries in header:   40,000")) << r.out;  // every figure grouped
    EXPECT_TRUE(Contains(r.out, "Rows listed:         40,000")) << r.out;
    // The count is right-aligned under its heading: 2 spaces, the 7 letters of the type, 26 spaces
    // and 6 characters end it at column 41.
    EXPECT_TRUE(Contains(r.out, "  strings" + std::string(26, ' ') + "40,000 ")) << r.out;
    r = RunCli({"test", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The summaries of test and extract write the number in plain digits, unlike the grouped
    // figures of info.
    EXPECT_TRUE(Contains(r.out, "OK, 40000 entries, 40000 compressed")) << r.out;
    r = RunCli({"extract", path, "-o", dir.File("out")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "40000 entries written, 0 skipped as existing, 0 failed")) << r.err;
    // Folders add 0 and files add 1. Counting on disk checks the summary: two entries written to
    // one path would leave fewer than 40,000 files.
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.File("out")))
        files += e.is_regular_file();
    EXPECT_EQ(files, 40'000u);
}

TEST_F(CliCommands, ListAllShowsTheRecordsPassedOverAndJsonTheirFields) {
    fixture::Archive a;
    a.headerUnused = "\x01\x02\x03\x04\xFF";
    a.AddRecord("sound.a.h4d", 1, 2).afterSize = "ABCDEFGH";
    fixture::Record& old = a.AddRecord("old.one", 3, 4);
    old.extra = "x";
    // The length has to be given, since the first byte is zero and a plain literal would end there
    // as an empty string.
    old.second = std::string("\0\x7F", 2);
    old.afterThirdLength = "\x10\x20\x30\x40";
    a.AddRecord("bink.b.h4d", 5, 6);
    const std::string path = Write(a);
    const std::string row1 = MakeRow(2, 1) + "sound.a.h4d\n";
    const std::string row3 = MakeRow(6, 5) + "bink.b.h4d\n";

    cli::Result r = RunCli({"list", path});
    EXPECT_EQ(r.out, row1 + row3);
    r = RunCli({"list", "--all", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A record passed over is shown in its place between the others, not after them, with the mark
    // set off by a tab.
    EXPECT_EQ(r.out, row1 + MakeRow(4, 3) + "old.one\t(passed over)\n" + row3);

    r = RunCli({"list", "--all", "--json", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[0]["index"], 1);
    EXPECT_EQ(json[0]["passed_over"], false);
    EXPECT_EQ(json[0]["record_offset"], 12);
    // Raw fields come as hex, two digits a byte: A is 0x41 and H is 0x48, so eight letters make 16
    // digits. JSON text could not carry arbitrary bytes as they are.
    EXPECT_EQ(json[0]["after_size"], "4142434445464748");
    EXPECT_EQ(json[0]["after_third_length"], "00000000");
    // The index counts rows and the record counts everything in the archive, so this one has
    // record 2 and a null index, and the next has index 2 with record 3.
    EXPECT_TRUE(json[1]["index"].is_null());
    EXPECT_EQ(json[1]["passed_over"], true);
    EXPECT_EQ(json[1]["record"], 2);
    EXPECT_EQ(json[1]["name"], "old.one");
    EXPECT_EQ(json[1]["size"], 4);
    EXPECT_EQ(json[1]["after_size"], "0000000000000000");
    EXPECT_EQ(json[1]["second"], "007f");
    EXPECT_EQ(json[1]["after_third_length"], "10203040");
    EXPECT_EQ(json[1]["extra"], "78");
    EXPECT_EQ(json[2]["index"], 2);
    EXPECT_EQ(json[2]["record"], 3);
    // The selection applies to the records passed over as well.
    r = RunCli({"list", "--all", "--name", "old.*", path});
    EXPECT_EQ(r.out, MakeRow(4, 3) + "old.one\t(passed over)\n");

    r = RunCli({"info", "--json", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json info = nlohmann::json::parse(r.out);
    EXPECT_EQ(info["header_unused"], "01020304ff");
    EXPECT_EQ(info["entries_in_header"], 3);
    EXPECT_EQ(info["rows_listed"], 2);
    // Rows listed and records passed over add up to the header's count, 2 and 1 to 3, when the
    // index is complete.
    EXPECT_EQ(info["records_passed_over"], 1);
    EXPECT_EQ(info["index"], "complete");
    EXPECT_TRUE(info["damaged_at"].is_null());
    EXPECT_EQ(info["file_size"], a.Bytes().size());
    EXPECT_EQ(info["types"]["sound"]["entries"], 1);
    // The size the record states; nothing was stored for it in this archive.
    EXPECT_EQ(info["types"]["bink"]["stored_bytes"], 6);
}

TEST_F(CliCommands, APipeAsTheArchiveIsRefusedInPlainWords) {
    fixture::Archive a;
    a.AddEntry("bink.a.h4d", "A");
    const std::string path = Write(a);
    int exitCode = -1;
    std::string said;
#ifdef _WIN32
    // The process id keeps test runs that go on at the same time from asking for the same pipe.
    const std::string pipe = "\\\\.\\pipe\\h4rx-cli-test-" + std::to_string(GetCurrentProcessId());
    // Nothing is written to this pipe, so the program has to refuse it before its first read,
    // which would wait for data. The server's end stays open until the run is over, or there would
    // be no pipe to find.
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1,
                                           4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const cli::Result r = RunCli({"list", pipe});
    CloseHandle(server);
    exitCode = r.exitCode;
    said = r.err;
#else
    // h4rx-cli list <(cat a.h4r)
    const std::string command = "bash -c '\"$0\" list <(cat \"$1\") 2>&1; exit $?' '" +
                                cli::ProgramPath() + "' '" + path + "'";
    // popen starts sh, which need not know <( ), so bash is called inside it, with the program as
    // $0 and the archive as $1. popen reads standard output alone, hence 2>&1, as the message goes
    // to standard error. The paths stand in single quotes and must not contain one.
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char buffer[512];
    // Read to the end before pclose, which waits for the shell to finish.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, shell)) > 0;) said.append(buffer, n);
    const int status = pclose(shell);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(Contains(said,
                         ": cannot read the file: it is a pipe or a device, not a file that "
                         "can be read at any position; save the archive to a file first\n"))
        << said;
}

TEST_F(CliCommands, SelectorsThatMatchNothingAreReportedAndMakeNoFolder) {
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("A"));
    a.AddEntry("bink.b.h4d", "B");
    const std::string path = Write(a);
    const std::string out = dir.File("out");
    const std::string noSounds = "h4rx-cli: --type sounds: no entry is of this type\n";
    // A selector without a match is reported and makes the exit code 1 even when another one found
    // entries and they were written. Where --type and --name each match something but no entry
    // passes both, one message speaks for the pair. A comma does not separate types: "sound,bink"
    // is looked up as one name, which is why that message adds a hint.
    const struct {
        std::vector<std::string> args;
        std::string err;  // what standard error begins with
        bool wrote;       // standard output or the folder got something
    } cases[] = {
        {{"list", "--type", "sounds", path}, noSounds, false},
        {{"list", "--json", "--type", "sounds", path}, noSounds, true},  // an empty array
        {{"list", "--type", "sound,bink", path},
         "h4rx-cli: --type sound,bink: no entry is of this type (for several types, give --type "
         "once for each)\n",
         false},
        {{"list", "--type", "sound", "--type", "sounds", path}, noSounds, true},
        {{"list", "--type", "sound", "--name", "bink.*", path},
         "h4rx-cli: --type and --name together: no entry passes both\n",
         false},
        {{"cat", "--type", "sounds", path}, noSounds, false},
        {{"cat", path, "bink.b.h4d", "--name", "x*"},
         "h4rx-cli: --name x*: no entry's name matches this pattern\n",
         true},
        {{"extract", "--type", "sounds", path, "-o", out}, noSounds, false},
        {{"extract", "-q", "--name", "x*", "--name", "y*", path, "-o", out},
         "h4rx-cli: --name x*: no entry's name matches this pattern\nh4rx-cli: --name y*: no "
         "entry's name matches this pattern\n",
         false},
        {{"extract", "-q", "--type", "bink", "--type", "sounds", path, "-o", out}, noSounds, true},
    };
    for (const auto& c : cases) {
        // The label needs three arguments, so a new case must have at least that many.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        // Several cases use the same folder; without this, one left by an earlier case would count
        // as written by the next.
        std::filesystem::remove_all(out);
        const cli::Result r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // Just the beginning is compared, since extract without -q may say more after it.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(!r.out.empty() || std::filesystem::exists(out), c.wrote) << r.out;
    }
}

TEST_F(CliCommands, ListTsvGivesPlainFieldsOneEntryALine) {
    fixture::Archive a;
    a.AddRecord("sound.a.h4d", 1'234'567, 12);
    a.AddRecord("old.one", 3, 4).extra = "x";  // passed over
    // The escape is a tab followed by "here". Left as it is, it would split the name into two
    // fields.
    a.AddRecord("bink.tab\there.h4d", -5, 7);
    const std::string path = Write(a);
    cli::Result r = RunCli({"list", "--tsv", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The fields are index, size, offset, type and name. Numbers have no grouping, so 1,234,567
    // reads 1234567, and the tab in the name has become a question mark, which keeps five fields
    // to a line.
    EXPECT_EQ(r.out, "1\t12\t1234567\tsound\tsound.a.h4d\n2\t7\t-5\tbink\tbink.tab?here.h4d\n");
    r = RunCli({"list", "--tsv", "--all", "--type", "old", path});
    // The index field is left empty rather than dropped, so the other fields stay in their places.
    EXPECT_EQ(r.out, "\t4\t3\told\told.one\n");  // no index: passed over
}

#ifndef _WIN32
TEST_F(CliCommands, TextMasksC0AndC1ControlsAndJsonKeepsThem) {
    fixture::Archive a;
    // 0x81 is left undefined by code page 1252: it reads as the control U+0081.
    a.AddRecord("bink.a\x81\x1b[2Jb.h4d", 1, 1);
    a.AddRecord("caf\xE9\x85.x", 1, 1);  // 0x85 is "..." in 1252, no control
    const std::string path = Write(a);
    // One mark for each character, not for each byte: U+0081 takes two bytes in UTF-8 and still
    // gives a single question mark.
    const std::string shown = "bink.a??[2Jb.h4d";
    EXPECT_TRUE(Contains(RunCli({"list", path}).out, shown + "\n"));
    EXPECT_TRUE(Contains(RunCli({"list", "--tsv", path}).out, "\tbink\t" + shown + "\n"));
    // Whether a character is a control has to be judged after conversion: the raw byte 0x85 lies
    // among the C1 controls, but in 1252 it is the ellipsis, U+2026.
    EXPECT_TRUE(Contains(RunCli({"list", path}).out, "caf\xC3\xA9\xE2\x80\xA6.x\n"));
    const nlohmann::json json = nlohmann::json::parse(RunCli({"list", "--json", path}).out);
    // JSON writes the escape character as an escape sequence, which the parser has undone here, so
    // both controls come back unchanged.
    EXPECT_EQ(json[0]["name"], "bink.a\xC2\x81\x1b[2Jb.h4d");
    // What the user typed: a pattern with a C1 control, encoded or a bare byte.
    const cli::Result r = RunCli({"list", "--name",
                                  "x\xC2\x9B"
                                  "1m\x9By",
                                  path});
    // The encoded control and the bare byte, which is not valid UTF-8 by itself, give one question
    // mark each.
    EXPECT_EQ(r.err, "h4rx-cli: --name x?1m?y: no entry's name matches this pattern\n");
}

// The columns a terminal gives UTF-8 text, as the C library knows them.
int TerminalColumns(const std::string& text) {
    // A character takes at least one byte, so a buffer of as many wide characters as there are
    // bytes is enough. The conversion goes by the current locale, so the caller must have set a
    // UTF-8 one first.
    std::wstring wide(text.size(), L'\0');
    const size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    // -1 stands for text that cannot be converted, and wcswidth gives -1 as well for a character
    // it cannot print.
    return n == static_cast<size_t>(-1) ? -1 : wcswidth(wide.c_str(), n);
}

TEST_F(CliCommands, InfoLinesUpTypesOfAnyLetters) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    fixture::Archive a;
    a.AddRecord("caf\xE9.x", 1, 10);  // 1252: an accented letter; 874: a Thai tone mark
    a.AddRecord("cafe.y", 1, 2'000'000);
    a.AddRecord("\xE1\xD1.z", 1, 20);  // 874: a letter and a vowel sign above it
    const std::string path = Write(a);
    // Padding has to count columns, not bytes or characters. In 874, "caf" and its tone mark are 6
    // bytes and 4 characters but 3 columns; in 1252 the same name is 5 bytes and 4 columns.
    for (const char* page : {"1252", "874"}) {
        SCOPED_TRACE(page);
        const cli::Result r = RunCli({"info", "--codepage", page, path});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Starts at the type table, since lines above it have nothing to do with its widths.
        std::istringstream lines(r.out.substr(r.out.find("Types")));
        std::vector<int> widths;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("  ", 0) == 0) widths.push_back(TerminalColumns(line));
        // Three rows, all as wide as the first. With no rows found, the empty list still differs
        // from three zeros and fails.
        EXPECT_EQ(widths, std::vector<int>(3, widths.empty() ? 0 : widths[0])) << r.out;
        // Three widths of -1 would be equal too, so this makes sure the lines were measured at
        // all.
        EXPECT_GT(widths.at(0), 40) << r.out;
    }
    // Back to the locale a C program starts in, for the tests that run after this one.
    std::setlocale(LC_CTYPE, "C");
}

TEST_F(CliCommands, TheArchivePathIsShownAsGiven) {
    fixture::Archive a;
    a.AddEntry("bink.a.h4d", "A");
    // "ünï кот.h4r" in UTF-8, which the names' code page would garble.
    const std::string path = Write(a, "\xC3\xBCn\xC3\xAF \xD0\xBA\xD0\xBE\xD1\x82.h4r");
    // Bytes of the path come out as they went in, while entry names go through a code page. The
    // bink entry is not compressed, so it counts as an entry but not among the compressed ones.
    EXPECT_EQ(RunCli({"test", path}).out,
              path + ": OK, 1 entry, 0 compressed entries inflate with their checksums\n");
    EXPECT_TRUE(Contains(RunCli({"info", path}).out, "Archive:             " + path + "\n"));
}

TEST_F(CliCommands, AnInterruptedTestSaysNothingOfFiles) {
    fixture::Archive a;
    const std::string gz = fixture::GzipMember(std::string(1 << 20, 'z'));
    // The entries inflate to about 1 GB in all, so the signal arrives while the test is still at
    // work; a run of one letter packs so well that the archive itself stays small.
    for (int i = 0; i < 1000; ++i) a.AddEntry("sound.e" + std::to_string(i) + ".h4d", gz);
    const std::string path = Write(a);
    TempFolder logs("logs");
    cli::Running running({"test", "-v", "-j", "1", path}, logs.Path());
    // Under way once its first lines went out.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The time limit keeps a program that prints nothing from holding the test for ever. The
    // signal is then sent all the same, and the checks below decide.
    while (fixture::ReadFileBytes(logs.File("stdout.txt")).empty() &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(running.Pid(), SIGINT);
    const cli::Result r = running.Wait();
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(r.exitCode, 130);
    // The whole of standard error: test writes no files, so a word about finished or unfinished
    // ones would be out of place.
    EXPECT_EQ(r.err, "h4rx-cli: interrupted\n");
}
#endif
