// The WinZip stand-in started as h4rx starts WinZip: where its output lands and what it logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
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

// h4rx's parameter text for WinZip: the folder keeps its backslash inside the quotes.
std::string WinZipParameters(const std::string& gzPath, const std::string& folder) {
    return "-min -e -o \"" + gzPath + "\" \"" + folder + "\"";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A private copy of the stand-in in a folder with a blank in its name, so
// that each test has a log of its own.
class WinZipStubTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(programFolder);
        std::filesystem::copy_file(WithBackslashes(H4RX_WINZIP_STUB), program);
    }
    std::string Log() const { return ReadFileBytes(programFolder + "winzip_stub.log"); }

    TempFolder dir;
    const std::string programFolder = dir.Path() + "Win Zip\\";
    const std::string program = programFolder + "winzip_stub.exe";
};

TEST_F(WinZipStubTest, ExtractsIntoTheNamedFolderKeepsTheGzAndLogsEachStart) {
    const std::string inFolder = dir.Path() + "from here\\";
    const std::string outFolder = dir.Path() + "out folder\\";
    std::filesystem::create_directories(inFolder);
    std::filesystem::create_directories(outFolder);
    const std::string gz = inFolder + "x y.mp3.gz";
    const std::string first = SampleContent(150'000);
    WriteFileBytes(gz, GzipMember(first));
    const std::string firstParameters = WinZipParameters(gz, outFolder);

    EXPECT_EQ(LaunchAndWait(program, firstParameters), ExitCodeOf(GzipOutcome::Decompressed));
    EXPECT_TRUE(ReadFileBytes(outFolder + "x y.mp3") == first);
    EXPECT_EQ(FileNamesIn(inFolder), std::vector<std::string>{"x y.mp3.gz"});

    // A second start replaces the output and adds a line to the log.
    WriteFileBytes(gz, GzipMember("second"));
    const std::string secondParameters = WinZipParameters(gz, inFolder);
    EXPECT_EQ(LaunchAndWait(program, secondParameters), ExitCodeOf(GzipOutcome::Decompressed));
    WriteFileBytes(gz, GzipMember("third"));
    EXPECT_EQ(LaunchAndWait(program, firstParameters), ExitCodeOf(GzipOutcome::Decompressed));
    EXPECT_EQ(ReadFileBytes(outFolder + "x y.mp3"), "third");
    EXPECT_EQ(ReadFileBytes(inFolder + "x y.mp3"), "second");

    const auto lines = LinesOf(Log());
    ASSERT_EQ(lines.size(), 3u) << Log();
    const std::string programName = "\"" + program + "\" ";
    EXPECT_EQ(lines[0], programName + firstParameters);
    EXPECT_EQ(lines[1], programName + secondParameters);
    EXPECT_EQ(lines[2], programName + firstParameters);
}

TEST_F(WinZipStubTest, RefusesOtherParametersButStillLogsThem) {
    const std::string gz = dir.File("a.gz");
    WriteFileBytes(gz, GzipMember("content"));
    const std::string cases[] = {
        "-e -o \"" + gz + "\" \"" + dir.Path() + "\"",
        "-min -e -o \"" + gz + "\"",
        "-min -e -o \"" + dir.File("a.bin") + "\" \"" + dir.Path() + "\"",
    };
    for (const std::string& parameters : cases) {
        SCOPED_TRACE(parameters);
        EXPECT_EQ(LaunchAndWait(program, parameters), ExitCodeOf(GzipOutcome::BadParameters));
    }
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<std::string>{"Win Zip", "a.gz"}));
    EXPECT_EQ(LinesOf(Log()).size(), std::size(cases));
}

}  // namespace
