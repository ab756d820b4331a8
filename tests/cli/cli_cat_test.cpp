// cat as a user runs it: entries' bytes on standard output in the order
// named, what it reports, and how it ends at a terminal and a closed pipe.
#include <gtest/gtest.h>

#include <cstring>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "gzip/WholeInflater.h"
#include "testsupport/SampleContent.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

using cli::RunCli;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CliCat : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::Archive a;
        a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("theme"));
        a.AddEntry("bink.intro.h4d", "video");
        a.AddEntry("bitmap_raw.pic.h4d", std::string(16, 'H') + fixture::GzipMember("pixels"));
        a.AddEntry("strings.one.h4d", fixture::GzipMember("one"));
        a.AddEntry("strings.two.h4d", fixture::GzipMember("two"));
        a.AddEntry("sound.big.h4d", fixture::GzipMember(big));
        fixture::WriteFileBytes(archive, a.Bytes());
    }
    cli::Result Cat(std::vector<std::string> args) {
        args.insert(args.begin(), {"cat", archive});
        cli::RunOptions how;
        how.outputAsBytes = true;
        return RunCli(args, how);
    }
    TempFolder dir;
    std::string archive = dir.File("a.h4r");
    std::string big = fixture::SampleContent(3 << 20);  // more than a read's chunk
};

}  // namespace

TEST_F(CliCat, WritesTheNamedEntriesInTheOrderNamedThenTheSelected) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"sound.music.theme.h4d", "bink.intro.h4d"}, "themevideo"},
        {{"BINK.intro.h4d", "Sound.Music.Theme.H4D", "bink.intro.h4d"}, "videothemevideo"},
        {{"bitmap_raw.pic.h4d"}, "pixels"},  // its 16-byte header skipped, then unpacked
        {{"--no-gunzip", "sound.music.theme.h4d"}, fixture::GzipMember("theme")},
        {{"--type", "strings"}, "onetwo"},
        {{"strings.two.h4d", "--name", "strings.*", "--name", "bink.*"}, "twovideoone"},
        {{"sound.big.h4d"}, big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const cli::Result r = Cat(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliCat, ReportsWhatItCannotWriteAndWritesTheRest) {
    std::string badCrc = fixture::GzipMember("checked ");
    badCrc[badCrc.size() - 8] ^= 1;
    const std::string cut = fixture::GzipMember(std::string(5000, 'c'));
    fixture::Archive a;
    a.AddEntry("sound.first.h4d", fixture::GzipMember("first "));
    a.AddEntry("strings.plain.h4d", "stored as it is ");
    a.AddEntry("sound.crc.h4d", badCrc);
    a.AddEntry("sound.cut.h4d", cut.substr(0, cut.size() - 9));  // the trailer and a byte gone
    a.AddRecord("sound.outside.h4d", 10, 1'000'000);
    a.AddEntry("bink.last.h4d", "last");
    fixture::WriteFileBytes(archive, a.Bytes());

    const cli::Result r =
        Cat({"sound.first.h4d", "no.such.h4d", "strings.plain.h4d", "sound.crc.h4d",
             "sound.cut.h4d", "sound.outside.h4d", "bink.last.h4d"});
    EXPECT_EQ(r.exitCode, 1);
    // Of the damaged entries, what inflated before the damage was found: with
    // only its checksum wrong, all of it, as gzip -dc gives it.
    EXPECT_EQ(r.out.substr(0, 30), "first stored as it is checked ");
    EXPECT_EQ(r.out.find_first_not_of('c', 30), r.out.size() - 4);
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "last");
    EXPECT_EQ(r.err,
              "h4rx-cli: strings.plain.h4d: its data is not gzip data: written as stored\n"
              "h4rx-cli: sound.crc.h4d: its gzip data inflates but fails its checksum (CRC-32 or "
              "length): written as it inflated\n"
              "h4rx-cli: sound.cut.h4d: its gzip data is damaged (cut short or corrupt): what was "
              "written of it is incomplete\n"
              "h4rx-cli: sound.outside.h4d: not written: its data (offset 10, size 1,000,000) "
              "runs past the end of the archive\n"
              "h4rx-cli: no.such.h4d: no such entry in the archive\n");
}

// Inflated whole in one call, and one too large for that (streamed).
TEST_F(CliCat, ADamagedChecksumStillGivesEveryByteOfABigEntry) {
    for (const std::string& content :
         {big, fixture::Noise(WholeInflater::kWholeLimit + (1 << 20), 3)}) {
        SCOPED_TRACE(std::to_string(content.size()) + " bytes");
        std::string gz = fixture::GzipMember(content);
        gz[gz.size() - 8] ^= 1;
        fixture::Archive a;
        a.AddEntry("sound.big.h4d", gz);
        fixture::WriteFileBytes(archive, a.Bytes());
        const cli::Result r = Cat({"sound.big.h4d"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out == content) << r.out.size() << " of " << content.size() << " bytes";
        EXPECT_EQ(r.err,
                  "h4rx-cli: sound.big.h4d: its gzip data inflates but fails its checksum "
                  "(CRC-32 or length): written as it inflated\n");
    }
}

TEST_F(CliCat, NothingNamedIsAUsageError) {
    const cli::Result r = Cat({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, "name the entries to write")) << r.err;
    EXPECT_EQ(r.out, "");
}

#ifndef _WIN32
// Runs h4rx-cli with its standard output on a terminal of its own: what the
// terminal showed, and the exit code; standard error goes to errPath.
int RunOnTerminal(const std::vector<std::string>& args, const std::string& errPath,
                  std::string& shown) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return -1;
    const std::string side = ptsname(terminal);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(side.c_str(), O_RDWR);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        cli::BecomeTheProgram(args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // What it wrote waits in the terminal (a few bytes: it never blocked).
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, n);
    close(terminal);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(CliCat, RefusesATerminalUnlessForced) {
    // A root without /dev/pts (a bare chroot) has no terminal to offer.
    const int probe = posix_openpt(O_RDWR | O_NOCTTY);
    if (probe < 0) GTEST_SKIP() << "no pseudo-terminal can be made here: " << std::strerror(errno);
    close(probe);
    const std::string err = dir.File("err.txt");
    std::string shown;
    EXPECT_EQ(RunOnTerminal({"cat", archive, "bink.intro.h4d"}, err, shown), 2);
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(Contains(fixture::ReadFileBytes(err), "force it with -f"))
        << fixture::ReadFileBytes(err);

    shown.clear();
    EXPECT_EQ(RunOnTerminal({"cat", "-f", archive, "bink.intro.h4d"}, err, shown), 0);
    EXPECT_EQ(shown, "video");
}

TEST_F(CliCat, AClosedPipeEndsItQuietlyWith141) {
    // 3 MB of output into a pipe that head closes after 100 bytes.
    const std::string err = dir.File("err.txt"), out = dir.File("out.txt");
    const std::string script =
        "\"$1\" cat \"$2\" sound.big.h4d 2>\"$3\" | head -c 100 >\"$4\"; exit ${PIPESTATUS[0]}";
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string program = cli::ProgramPath();
        execl("/bin/bash", "bash", "-c", script.c_str(), "bash", program.c_str(), archive.c_str(),
              err.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 141);
    EXPECT_EQ(fixture::ReadFileBytes(out), big.substr(0, 100));
    EXPECT_EQ(fixture::ReadFileBytes(err), "");
}
#endif
