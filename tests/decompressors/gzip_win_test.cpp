// gzip_win.exe started as h4rx starts it: what it leaves in the folder and how it exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LaunchLikeH4rx.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/SampleContent.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TreeReader.h"
#include "testsupport/WindowsPaths.h"

using namespace decompressors;
using fixture::FileNamesIn;
using fixture::GzipMember;
using fixture::ReadFileBytes;
using fixture::SampleContent;
using fixture::WithBackslashes;
using fixture::WriteFileBytes;

namespace {

const std::string kGzipWin = WithBackslashes(H4RX_GZIP_WIN);

// h4rx's parameter text: "-dfq " and the path in double quotes.
std::string DfqParameters(const std::string& gzPath) {
    return "-dfq \"" + gzPath + "\"";
}

DWORD RunGzipWin(const std::string& gzPath) {
    return LaunchAndWait(kGzipWin, DfqParameters(gzPath));
}

struct RoundTrip {
    const char* label;
    const char* subfolder;  // below the scratch folder, with its backslash
    const char* name;       // the output name; the input is this plus ".gz"
    size_t size;
    bool repetitive;  // one byte over and over: a tiny stream that inflates to many chunks
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.label;
}

class GzipWinRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(GzipWinRoundTrip, ReplacesTheGzFileByItsContent) {
    const RoundTrip& c = GetParam();
    TempFolder dir;
    const std::string folder = dir.Path() + c.subfolder;
    std::filesystem::create_directories(folder);
    const std::string content = c.repetitive ? std::string(c.size, 'z') : SampleContent(c.size);
    WriteFileBytes(folder + c.name + ".gz", GzipMember(content));

    EXPECT_EQ(RunGzipWin(folder + c.name + ".gz"), ExitCodeOf(GzipOutcome::Decompressed));
    EXPECT_EQ(FileNamesIn(folder), std::vector<std::string>{c.name});
    EXPECT_TRUE(ReadFileBytes(folder + c.name) == content);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, GzipWinRoundTrip,
    ::testing::Values(RoundTrip{"Empty", "", "empty.txt", 0, false},
                      RoundTrip{"Small", "", "x.mp3", 100, false},
                      RoundTrip{"MultiMegabyte", "", "big.bin", 3'000'000, false},
                      RoundTrip{"Repetitive", "", "zeros.bin", 5'000'000, true},
                      RoundTrip{"SpacesInFolderAndName", "sound folder\\", "the theme.mp3", 70'000,
                                false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GzipWin, ReplacesAnExistingOutputEvenALongerOne) {
    TempFolder dir;
    WriteFileBytes(dir.File("x.txt"), std::string(100'000, 'o'));
    WriteFileBytes(dir.File("x.txt.gz"), GzipMember("new"));

    EXPECT_EQ(RunGzipWin(dir.File("x.txt.gz")), ExitCodeOf(GzipOutcome::Decompressed));
    EXPECT_EQ(ReadFileBytes(dir.File("x.txt")), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.txt.gz")));
}

TEST(GzipWin, JoinsConcatenatedMembersAndIgnoresWhatFollowsTheLast) {
    const std::string big = SampleContent(200'000);
    struct Case {
        const char* label;
        std::string gz;
        std::string content;
    } cases[] = {
        {"two members", GzipMember("first ") + GzipMember("second"), "first second"},
        {"empty member between", GzipMember("a") + GzipMember("") + GzipMember("b"), "ab"},
        {"large members", GzipMember(big) + GzipMember(big), big + big},
        {"zero padding", GzipMember("padded") + std::string(512, '\0'), "padded"},
        {"trailing bytes", GzipMember("tail") + "not gzip", "tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder dir;
        WriteFileBytes(dir.File("m.bin.gz"), c.gz);
        EXPECT_EQ(RunGzipWin(dir.File("m.bin.gz")), ExitCodeOf(GzipOutcome::Decompressed));
        EXPECT_TRUE(ReadFileBytes(dir.File("m.bin")) == c.content);
        EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"m.bin"});
    }
}

struct BadInput {
    const char* label;
    const char* name;                                    // the file given
    std::string bytes;                                   // its content, unless missing
    bool missing;                                        // no such file
    std::string (*parameters)(const std::string& path);  // the text passed
    GzipOutcome expected;
};

std::string Truncated(std::string gz, size_t cut) {
    return gz.substr(0, gz.size() - cut);
}

std::string WithCorruptCrc(std::string gz) {
    gz[gz.size() - 8] ^= 0x01;  // first byte of the CRC-32 trailer
    return gz;
}

std::vector<BadInput> BadInputs() {
    const std::string gz = GzipMember(SampleContent(200'000));
    return {
        {"NotGzipData", "a.txt.gz", "plain text, not gzip", false, DfqParameters,
         GzipOutcome::NotGzip},
        {"EmptyFile", "a.gz", "", false, DfqParameters, GzipOutcome::NotGzip},
        {"ZlibNotGzip", "a.gz", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8), false,
         DfqParameters, GzipOutcome::NotGzip},
        {"CutInTheMiddle", "a.gz", Truncated(gz, gz.size() / 2), false, DfqParameters,
         GzipOutcome::Damaged},
        {"CutInTheTrailer", "a.gz", Truncated(gz, 3), false, DfqParameters, GzipOutcome::Damaged},
        {"CutAfterTheHeader", "a.gz", gz.substr(0, 10), false, DfqParameters, GzipOutcome::Damaged},
        {"SecondMemberCut", "a.gz", gz + gz.substr(0, 100), false, DfqParameters,
         GzipOutcome::Damaged},
        {"CrcMismatch", "a.gz", WithCorruptCrc(gz), false, DfqParameters, GzipOutcome::Damaged},
        {"MissingFile", "a.gz", "", true, DfqParameters, GzipOutcome::CannotRead},
        {"NameWithoutGz", "a.bin", gz, false, DfqParameters, GzipOutcome::BadParameters},
        // An entry name without a dot under "Create directories" leaves just ".gz".
        {"NameIsOnlyGz", ".gz", gz, false, DfqParameters, GzipOutcome::BadParameters},
        {"OtherOptions", "a.gz", gz, false,
         [](const std::string& path) { return "-d \"" + path + "\""; }, GzipOutcome::BadParameters},
        {"NoOptions", "a.gz", gz, false, [](const std::string& path) { return "\"" + path + "\""; },
         GzipOutcome::BadParameters},
        {"ExtraParameter", "a.gz", gz, false,
         [](const std::string& path) { return DfqParameters(path) + " more"; },
         GzipOutcome::BadParameters},
        {"QuoteLeftOpen", "a.gz", gz, false,
         [](const std::string& path) { return "-dfq \"" + path; }, GzipOutcome::BadParameters},
    };
}

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.label;
}

class GzipWinBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(GzipWinBadInput, FailsAndLeavesTheFileAloneWithNothingBeside) {
    const BadInput& c = GetParam();
    TempFolder dir;
    const std::string path = dir.File(c.name);
    if (!c.missing) WriteFileBytes(path, c.bytes);

    EXPECT_EQ(LaunchAndWait(kGzipWin, c.parameters(path)), ExitCodeOf(c.expected));
    const auto expectedNames =
        c.missing ? std::vector<std::string>{} : std::vector<std::string>{c.name};
    EXPECT_EQ(FileNamesIn(dir.Path()), expectedNames);
    if (!c.missing) {
        EXPECT_TRUE(ReadFileBytes(path) == c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GzipWinBadInput, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GzipWin, DamagedInputKeepsAnExistingOutput) {
    TempFolder dir;
    WriteFileBytes(dir.File("x.txt"), "old");
    const std::string gz = GzipMember(SampleContent(200'000));
    WriteFileBytes(dir.File("x.txt.gz"), Truncated(gz, 1000));

    EXPECT_EQ(RunGzipWin(dir.File("x.txt.gz")), ExitCodeOf(GzipOutcome::Damaged));
    EXPECT_EQ(ReadFileBytes(dir.File("x.txt")), "old");
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<std::string>{"x.txt", "x.txt.gz"}));
}

}  // namespace
