// extract as a user runs it: the tree it makes, what it reports, and what it
// never does (write outside the folder, leave a half-written file).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "files/OsFile.h"
#include "files/PendingName.h"
#include "text/TextHelpers.h"

#ifndef _WIN32
#include <csignal>
#include <cstring>
#endif

namespace {

using cli::RunCli;
using Tree = std::map<std::string, std::string>;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

#ifdef _WIN32
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif

class CliExtract : public ::testing::Test {
protected:
    std::string Write(const fixture::Archive& a) {
        fixture::WriteFileBytes(archive, a.Bytes());
        return archive;
    }
    // Sounds that take a while to inflate, so that a run can be stopped while
    // it writes them; returns what each one's file holds.
    static constexpr int kBigSounds = 40;
    std::string WriteBigSounds() {
        std::string content(4 << 20, 'z');
        const std::string gz = fixture::GzipMember(content);
        fixture::Archive a;
        for (int i = 0; i < kBigSounds; ++i)
            a.AddEntry("sound.big" + std::to_string(i) + ".h4d", gz);
        Write(a);
        return content;
    }
    // Waits until a file of an extract under way is under its temporary
    // name, after the first: the moment to stop the run at.
    void WaitForAPendingFile() const {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((fixture::CountFilesBelow(out) < 2 || cli::TemporaryFiles(out) == 0) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_GT(cli::TemporaryFiles(out), 0) << "no pending file under a temporary name";
    }
    // What a stopped run of the big sounds must leave: its words, no pending
    // file, and only whole files (fewer than all); returns how many.
    size_t ExpectStoppedCleanly(const cli::Result& r, const std::string& content) const {
        EXPECT_TRUE(Contains(r.err, "interrupted; no file was left half-written")) << r.err;
        EXPECT_EQ(cli::TemporaryFiles(out), 0);
        size_t complete = 0;
        for (const auto& [path, bytes] : fixture::TreeOf(out)) {
            if (path.back() == '/') continue;
            EXPECT_EQ(bytes.size(), content.size()) << path;
            ++complete;
        }
        EXPECT_LT(complete, static_cast<size_t>(kBigSounds));
        return complete;
    }
#ifdef _WIN32
    // Presses Ctrl-C or Ctrl-Break (event) in the console of an extract
    // while a file is under its temporary name, after the first: it stops,
    // says so, removes that file and leaves every other one whole.
    void ExpectAKeyToStopExtractCleanly(DWORD event) {
        const std::string content = WriteBigSounds();
        ASSERT_TRUE(cli::ConsoleForInterrupts()) << GetLastError();
        std::filesystem::create_directories(out + "\\sound");
        TempFolder logs("logs");
        cli::RunOptions how;
        how.ownProcessGroup = event == CTRL_BREAK_EVENT;
        cli::Running running({"extract", archive, "-o", out, "-j", "2"}, logs.Path(), how);
        WaitForAPendingFile();
        EXPECT_TRUE(running.Interrupt(event)) << GetLastError();
        if (!running.EndsWithin(std::chrono::seconds(60))) {
            running.Kill();
            ADD_FAILURE() << "the program did not stop";
        }
        const cli::Result r = running.Wait();
        EXPECT_EQ(r.exitCode, 130) << r.err;
        ExpectStoppedCleanly(r, content);
    }
#endif
    cli::Result Extract(std::vector<std::string> options = {}) {
        std::vector<std::string> args = {"extract", archive, "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args);
    }
    TempFolder dir;
    std::string archive = dir.File("a.h4r");
    std::string out = dir.File("out");
};

}  // namespace

TEST_F(CliExtract, EachOptionGivesTheWindowsTargets) {
    const std::string theme = fixture::GzipMember("theme"), pixels = fixture::GzipMember("pixels");
    const std::string lonely = fixture::GzipMember("lonely");
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", theme);
    a.AddEntry("Bink.logo.h4d", "video");
    a.AddEntry("bink.intro.h4d", "intro");  // shares the folder the first spelling made
    a.AddEntry("game_maps.level1.h4d", std::string(16, 'M') + "map");
    a.AddEntry("bitmap_raw.pic.h4d", std::string(16, 'B') + pixels);
    a.AddEntry("strings", lonely);  // a name of one part
    Write(a);
    const struct {
        const char* label;
        std::vector<std::string> options;
        int exitCode;
        Tree tree;
    } cases[] = {
        {"defaults",
         {},
         1,  // "strings" keeps its ".gz": no name is left without it
         {{"sound/", ""},
          {"sound/music/", ""},
          {"sound/music/theme.mp3", "theme"},
          {"Bink/", ""},
          {"Bink/logo.bik", "video"},
          {"Bink/intro.bik", "intro"},
          {"game_maps/", ""},
          {"game_maps/level1.h4c", "map"},
          {"bitmap_raw/", ""},
          {"bitmap_raw/pic.raw", "pixels"},
          {".gz", lonely}}},
        {"flat",
         {"--flat"},
         0,
         {{"sound.music.theme.mp3", "theme"},
          {"Bink.logo.bik", "video"},
          {"bink.intro.bik", "intro"},
          {"game_maps.level1.h4c", "map"},
          {"bitmap_raw.pic.raw", "pixels"},
          {"strings", "lonely"}}},
        {"no extensions",
         {"--no-extensions"},
         1,  // "strings" would be the folder itself
         {{"sound/", ""},
          {"sound/music/", ""},
          {"sound/music/theme.h4d", theme},
          {"Bink/", ""},
          {"Bink/logo.h4d", "video"},
          {"Bink/intro.h4d", "intro"},
          {"game_maps/", ""},
          {"game_maps/level1.h4d", "map"},
          {"bitmap_raw/", ""},
          {"bitmap_raw/pic.h4d", pixels}}},
        {"no gunzip",
         {"--no-gunzip"},
         1,
         {{"sound/", ""},
          {"sound/music/", ""},
          {"sound/music/theme.mp3", theme},
          {"Bink/", ""},
          {"Bink/logo.bik", "video"},
          {"Bink/intro.bik", "intro"},
          {"game_maps/", ""},
          {"game_maps/level1.h4c", "map"},
          {"bitmap_raw/", ""},
          {"bitmap_raw/pic.raw", pixels}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(out);
        const cli::Result r = Extract(c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(fixture::TreeOf(out), c.tree);
    }
}

TEST_F(CliExtract, BadEntriesAreReportedAndTheRunGoesOn) {
    const std::string broken = fixture::GzipMember("cut").substr(0, 12);
    fixture::Archive a;
    a.AddEntry("sound.first.h4d", fixture::GzipMember("first"));
    a.AddRecord("sound.beyond.h4d", 1'000'000, 50);  // its data lies past the end
    a.AddEntry("sound.broken.h4d", broken);
    a.AddEntry("strings.text.h4d", "plain text where gzip should be");
    a.AddEntry("sound.last.h4d", fixture::GzipMember("last"));
    Write(a);
    const cli::Result r = Extract();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(fixture::TreeOf(out),
              (Tree{{"sound/", ""},
                    {"sound/first.mp3", "first"},
                    {"sound/broken.mp3.gz", broken},
                    {"strings/", ""},
                    {"strings/text.strings.gz", "plain text where gzip should be"},
                    {"sound/last.mp3", "last"}}));
    EXPECT_TRUE(Contains(r.err,
                         "sound.beyond.h4d: not written: its data (offset 1,000,000, size "
                         "50) runs past the end of the archive"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "sound.broken.h4d: its gzip data is damaged: kept as")) << r.err;
    EXPECT_TRUE(Contains(r.err, "strings.text.h4d: its data is not gzip data: kept as")) << r.err;
    EXPECT_TRUE(Contains(r.err, "2 entries written, 0 skipped as existing, 3 failed")) << r.err;
}

TEST_F(CliExtract, ExistingFilesCountWithoutRegardToCaseAndKeepTheirSpelling) {
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("new theme"));
    a.AddEntry("bink.intro.h4d", "new intro");
    Write(a);
    std::filesystem::create_directories(out + "/SOUND/Music");
    std::filesystem::create_directories(out + "/bink");
    fixture::WriteFileBytes(out + "/SOUND/Music/THEME.MP3", "old theme");
    fixture::WriteFileBytes(out + "/bink/Intro.BIK", "old intro");

    cli::Result r = Extract();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "0 entries written, 2 skipped as existing")) << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{"SOUND/", ""},
                                          {"SOUND/Music/", ""},
                                          {"SOUND/Music/THEME.MP3", "old theme"},
                                          {"bink/", ""},
                                          {"bink/Intro.BIK", "old intro"}}));

    // A ".gz" left from an earlier run counts too, and is replaced and taken
    // by the decompression when overwriting.
    fixture::WriteFileBytes(out + "/SOUND/Music/theme.mp3.GZ", "stale");
    r = Extract({"--overwrite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{"SOUND/", ""},
                                          {"SOUND/Music/", ""},
                                          {"SOUND/Music/THEME.MP3", "new theme"},
                                          {"bink/", ""},
                                          {"bink/Intro.BIK", "new intro"}}));
}

TEST_F(CliExtract, HostileNamesWriteNothingOutsideTheFolder) {
    fixture::Archive a;
    for (const char* name :
         {"..\\..\\evil.h4d", "bink...\\..\\evil", "sound.C:\\evil.h4d", "bink.x:stream.h4d",
          "bink.CON.h4d", "bink./etc.h4d", "bink.what?.h4d", "bink.tab\tname.h4d", "bink.a\\b.h4d",
          "bink.double\\\\slash.h4d", "bink.ok.h4d"})
        a.AddEntry(name, std::string("payload of ") + name);
    Write(a);
    const std::string deep = dir.File("one/two");
    std::filesystem::create_directories(deep);
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "folders");
        const cli::Result r =
            RunCli({"extract", archive, "-o", deep + "/out", flat ? "--flat" : "-q"});
        EXPECT_EQ(r.exitCode, 1);
        // Nothing but the output folder and what is in it appeared.
        Tree outside = fixture::TreeOf(dir.Path());
        for (auto it = outside.begin(); it != outside.end();)
            it = it->first.rfind("one/two/out/", 0) == 0 ? outside.erase(it) : std::next(it);
        EXPECT_EQ(
            outside,
            (Tree{{"a.h4r", fixture::ReadFileBytes(archive)}, {"one/", ""}, {"one/two/", ""}}));
        const std::string ok = deep + (flat ? "/out/bink.ok.bik" : "/out/bink/ok.bik");
        EXPECT_EQ(fixture::ReadFileBytes(ok), "payload of bink.ok.h4d");
        EXPECT_TRUE(Contains(r.err, "would lead outside the folder")) << r.err;
        // Decided from the name, before anything is written: pack finds no
        // file of such a name either.
        EXPECT_TRUE(Contains(r.err,
                             "bink.what?.h4d: not written: its name holds a character "
                             "Windows refuses"))
            << r.err;
        EXPECT_EQ(cli::TemporaryFiles(deep), 0);
    }
}

#ifndef _WIN32
TEST_F(CliExtract, NamesBecomeUtf8AndMatchWithoutRegardToCaseOnLinux) {
    fixture::Archive a;
    a.AddEntry("sound.Caf\xE9.h4d", fixture::GzipMember("first"));
    a.AddEntry("SOUND.CAF\xC9.h4d", fixture::GzipMember("second"));  // the same file to Windows
    a.AddEntry(
        "sound.\x8A"
        "a.h4d",
        fixture::GzipMember("s-caron"));
    Write(a);
    const cli::Result r = Extract();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{"sound/", ""},
                                          {"sound/Caf\xC3\xA9.mp3", "first"},
                                          {"sound/\xC5\xA0"
                                           "a.mp3",
                                           "s-caron"}}));
    EXPECT_TRUE(Contains(r.err, "2 entries written, 1 skipped as existing")) << r.err;
}

// Where files cannot be made without a name (a FUSE mount: sshfs, ntfs-3g),
// every pending file has a temporary name beside its target; Ctrl-C, TERM
// and HUP (a closed terminal) each leave none of them behind.
TEST_F(CliExtract, CtrlCTermAndHupLeaveNoHalfWrittenFileAndARerunCompletes) {
    constexpr int kEntries = kBigSounds;
    const std::string content = WriteBigSounds();
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out + "/sound");
        TempFolder logs("logs");
        cli::RunOptions named;
        named.namedPendingFiles = true;
        cli::Running running({"extract", archive, "-o", out, "-j", "2"}, logs.Path(), named);
        WaitForAPendingFile();
        kill(running.Pid(), sig);
        const cli::Result r = running.Wait();
        EXPECT_EQ(r.exitCode, 128 + sig) << r.err;  // ended by the signal, after cleaning up
        const size_t complete = ExpectStoppedCleanly(r, content);

        const cli::Result rerun = Extract();
        EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
        EXPECT_TRUE(Contains(rerun.err, std::to_string(kEntries - complete) + " entries written, " +
                                            std::to_string(complete) + " skipped"))
            << rerun.err;
    }
}

// -v into a pipe whose reader stopped reading (less, a stalled pipe): a
// signal while the program waits to write ends it as an interruption, its
// files in order, not as a failure to write.
TEST_F(CliExtract, CtrlCTermAndHupEndARunThatWaitsToWriteStandardOutput) {
    fixture::Archive a;
    for (int i = 0; i < 5000; ++i)
        a.AddEntry("sound.a.folder.deep.enough.entry" + std::to_string(i) + ".h4d",
                   fixture::GzipMember("bytes of entry " + std::to_string(i)));
    Write(a);
    const struct {
        std::vector<std::string> args;
        std::string cleanedUp;
    } commands[] = {
        {{"extract", "-v", archive, "-o", out, "-j", "2"}, "; no file was left half-written"},
        {{"test", "-v", archive, "-j", "2"}, ""},
    };
    for (const auto& command : commands)
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(command.args[0] + " " + strsignal(sig));
            std::filesystem::remove_all(out);
            TempFolder logs("logs");
            cli::RunOptions how;
            how.out = cli::Stdout::StalledPipe;
            how.namedPendingFiles = true;
            cli::Running running(command.args, logs.Path(), how);
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!running.WaitsToWriteOutput() && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(running.WaitsToWriteOutput());
            kill(running.Pid(), sig);
            if (!running.EndsWithin(std::chrono::seconds(30))) {
                running.Kill();
                ADD_FAILURE() << "still waiting to write after the signal";
            }
            const cli::Result r = running.Wait();
            EXPECT_EQ(r.exitCode, 128 + sig) << r.err;
            EXPECT_EQ(r.err, std::string("h4rx-cli: interrupted") + command.cleanedUp + "\n");
            EXPECT_EQ(cli::TemporaryFiles(out), 0);
            if (command.args[0] == "test") continue;  // it writes no file
            for (const auto& [path, bytes] : fixture::TreeOf(out)) {
                if (path.back() == '/') continue;
                EXPECT_EQ(bytes.rfind("bytes of entry ", 0), 0u) << path;
            }
        }
}
#endif

#ifdef _WIN32
// The console program's Ctrl-C and Ctrl-Break stop it between two chunks of
// work, as TERM and HUP do on Linux: the file under way is removed and it
// ends with 130. (A console window closed, the other event it handles, goes
// the same way, but no program can close another's console to test it.)
TEST_F(CliExtract, CtrlCLeavesNoHalfWrittenFileOnWindows) {
    ExpectAKeyToStopExtractCleanly(CTRL_C_EVENT);
}

TEST_F(CliExtract, CtrlBreakLeavesNoHalfWrittenFileOnWindows) {
    // Wine 8 refuses to send the event (invalid handle); Wine 10 sends it as
    // a signal that ends one of the program's threads, its handler never
    // called: extract writes every file and then hangs.
    if (const char* wine = cli::WineVersion())
        GTEST_SKIP() << "Wine " << wine
                     << " hands no Ctrl-Break to a program's handler; this runs on Windows";
    ExpectAKeyToStopExtractCleanly(CTRL_BREAK_EVENT);
}
#endif

// A run killed outright (SIGKILL, a console closed on Windows) cannot remove
// its pending files. The next run into the folder removes them and says so;
// a run still going keeps its own.
TEST_F(CliExtract, ARerunRemovesThePendingFilesAKilledRunLeftAndSaysSo) {
    WriteBigSounds();
    const std::string sound = out + kSeparator + "sound";
    std::filesystem::create_directories(sound);
    const std::string live = sound + kSeparator + PendingName(cli::ThisProcess(), 1);
    fixture::WriteFileBytes(live, "a run still going");

    TempFolder logs("logs");
    cli::RunOptions how;
#ifndef _WIN32
    how.namedPendingFiles = true;  // as on a FUSE mount; Windows always names them
#endif
    cli::Running killed({"extract", archive, "-o", out, "-j", "2"}, logs.Path(), how);
    const uint64_t process = killed.Pid();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((fixture::CountFilesBelow(out) < 3 || cli::PendingFilesOf(out, process) == 0) &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    killed.Kill();
    killed.Wait();
    const int left = cli::PendingFilesOf(out, process);
    ASSERT_GT(left, 0) << "the killed run left no pending file";

    const cli::Result rerun = Extract();
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
    EXPECT_TRUE(Contains(rerun.err, "h4rx-cli: " + sound + ": removed " +
                                        FormatCount(left, "temporary file", "temporary files") +
                                        " (.h4rx-*.tmp) that an interrupted run left\n"))
        << rerun.err;
    EXPECT_EQ(cli::PendingFilesOf(out, process), 0);
    EXPECT_EQ(fixture::ReadFileBytes(live), "a run still going");
    EXPECT_EQ(fixture::CountFilesBelow(out), static_cast<size_t>(kBigSounds + 1));
}

// What counts as left: a file of the pending files' name pattern whose
// process has ended. One an entry is named to (under any options) is the
// entry's own file, written earlier and skipped as existing; a folder is no
// file.
TEST_F(CliExtract, OnlyFilesOfEndedRunsCountAsLeft) {
    const std::string entryOwn = PendingName(cli::kEndedProcess, 5);
    fixture::Archive a;
    a.AddEntry(entryOwn, "the entry's own");  // --flat --no-extensions: its file has its name
    a.AddEntry("bink.a.h4d", "a");
    Write(a);
    const std::string left = PendingName(cli::kEndedProcess, 6);
    const std::string folder = PendingName(cli::kEndedProcess, 7);
    const std::string live = PendingName(cli::ThisProcess(), 8);
    std::filesystem::create_directories(out + kSeparator + folder);
    fixture::WriteFileBytes(out + kSeparator + entryOwn, "written earlier");
    fixture::WriteFileBytes(out + kSeparator + left, "left");
    fixture::WriteFileBytes(out + kSeparator + live, "live");

    const cli::Result r = Extract({"--flat", "--no-extensions"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "h4rx-cli: " + out +
                                    ": removed 1 temporary file (.h4rx-*.tmp) that an "
                                    "interrupted run left\n"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "1 entry written, 1 skipped as existing")) << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{entryOwn, "written earlier"},
                                          {folder + "/", ""},
                                          {live, "live"},
                                          {"bink.a.h4d", "a"}}));
    // A run with other options still takes it for the entry's file.
    const cli::Result other = Extract();
    EXPECT_FALSE(Contains(other.err, "removed")) << other.err;
    EXPECT_EQ(fixture::ReadFileBytes(out + kSeparator + entryOwn), "written earlier");
}

TEST_F(CliExtract, VerboseNamesEachFileAndQuietSaysNothing) {
    fixture::Archive a;
    a.AddEntry("bink.a.h4d", "a");
    a.AddEntry("bink.b.h4d", "b");
    Write(a);
    cli::Result r = Extract({"-v", "--flat"});
    EXPECT_EQ(r.exitCode, 0);
#ifdef _WIN32
    EXPECT_EQ(r.out, out + "\\bink.a.bik\n" + out + "\\bink.b.bik\n");
#else
    EXPECT_EQ(r.out, out + "/bink.a.bik\n" + out + "/bink.b.bik\n");
#endif
    r = Extract({"-q", "--overwrite"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, "");
    r = Extract({"--overwrite", "--name", "bink.a.h4d"});
    EXPECT_TRUE(Contains(r.err, "1 entry written, 0 skipped")) << r.err;
}

// A path with a file in the folder's place, or in place of one of its
// parents: the system's own reason, once, and nothing written.
TEST_F(CliExtract, AnOutputFolderThatCannotBeMadeGivesTheSystemsReason) {
    fixture::Archive a;
    a.AddEntry("bink.a.h4d", "a");
    Write(a);
    const std::string file = dir.File("afile");
    fixture::WriteFileBytes(file, "mine");
#ifdef _WIN32
    // The system's words, whose text differs between Windows and Wine.
    const std::string fileThere = OsErrorText(ERROR_ALREADY_EXISTS);
    const std::string notAFolder = OsErrorText(ERROR_PATH_NOT_FOUND);
#else
    const char* const fileThere = "File exists";
    const char* const notAFolder = "Not a directory";
#endif
    const struct {
        std::string folder;
        std::string reason;
    } cases[] = {
        {file, fileThere},
        {file + kSeparator + "sub", notAFolder},
        {file + kSeparator + "sub" + kSeparator + "deeper", notAFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const cli::Result r = RunCli({"extract", archive, "-o", c.folder});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err,
                  "h4rx-cli: " + c.folder + ": cannot create the folder: " + c.reason + "\n");
        EXPECT_EQ(fixture::ReadFileBytes(file), "mine");
    }
}

// -v and a file kept compressed name the file as it stands on disk: the
// spelling of a file and folders already there, without the trailing dot
// Windows drops.
TEST_F(CliExtract, WrittenPathsAreShownAsTheyStandOnDisk) {
    fixture::Archive a;
    a.AddEntry("font.cs.arial.h4d", fixture::GzipMember("arial"));
    a.AddEntry(".ho.evil.h4d", fixture::GzipMember("evil"));  // to "ho\\evil."
    a.AddEntry("font.cs.bad.h4d", "not gzip data");
    Write(a);
    std::filesystem::create_directories(out + "/FONT/CS");
    fixture::WriteFileBytes(out + "/FONT/CS/Arial.FONT", "old");
    const cli::Result r = Extract({"-v", "--overwrite"});
    EXPECT_EQ(r.exitCode, 1);
    const std::string font = out + kSeparator + "FONT" + kSeparator + "CS" + kSeparator;
    const std::string ho = out + kSeparator + "ho" + kSeparator;
    EXPECT_EQ(r.out, font + "Arial.FONT\n" + ho + "evil\n" + font + "bad.font.gz\n");
    EXPECT_TRUE(Contains(
        r.err, "font.cs.bad.h4d: its data is not gzip data: kept as " + font + "bad.font.gz\n"))
        << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{"FONT/", ""},
                                          {"FONT/CS/", ""},
                                          {"FONT/CS/Arial.FONT", "arial"},
                                          {"FONT/CS/bad.font.gz", "not gzip data"},
                                          {"ho/", ""},
                                          {"ho/evil", "evil"}}));
}

// A name the run expected an entry to take and the entry did not (its data
// would not inflate, so it kept the ".gz" name): the next entry of that name
// finds nothing there, and its own spelling stands, with every thread count.
TEST_F(CliExtract, ANameAnEntryDidNotTakeIsFreeForTheNext) {
    fixture::Archive a;
    a.AddEntry("font.a.h4d", "not gzip data");
    a.AddEntry("font.A.h4d", fixture::GzipMember("second"));
    Write(a);
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        std::filesystem::remove_all(out);
        const cli::Result r = Extract({"--overwrite", "-j", threads});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "font.a.h4d: its data is not gzip data")) << r.err;
        EXPECT_EQ(fixture::TreeOf(out), (Tree{{"font/", ""}, {"font/A.font", "second"}}));
    }
}

TEST_F(CliExtract, NamesWithANulByteOrTooLongForWindowsAreReportedNotWritten) {
    fixture::Archive a;
    a.AddEntry(std::string("bink.nul\0name.h4d", 17), "cut");
    a.AddEntry(std::string("bink.tail.x\0y", 13), "in the piece the extension replaces");
    a.AddEntry("bink." + std::string(300, 'L') + ".h4d", "long");
    a.AddEntry("bink.ok.h4d", "fine");
    Write(a);
    const cli::Result r = Extract();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "bink.nul?name.h4d: not written")) << r.err;
    EXPECT_TRUE(Contains(r.err, "bink.tail.x?y: not written")) << r.err;
    EXPECT_TRUE(Contains(r.err, "its path would be longer than Windows allows")) << r.err;
    EXPECT_EQ(fixture::TreeOf(out), (Tree{{"bink/", ""}, {"bink/ok.bik", "fine"}}));
}

#ifndef _WIN32
// On Linux a "\" is a character of a folder's name as the user types it,
// not a separator: the tree goes into the folder of that very name, and pack
// reads it back from there.
TEST_F(CliExtract, AnOutputFolderNamedWithABackslashIsThatFolder) {
    fixture::Archive a;
    a.AddEntry("sound.theme.h4d", fixture::GzipMember("theme"));
    Write(a);
    const std::string odd = dir.File("my\\mods");
    const cli::Result r = RunCli({"extract", archive, "-o", odd});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fixture::ReadFileBytes(odd + "/sound/theme.mp3"), "theme");
    EXPECT_FALSE(std::filesystem::exists(dir.File("my")));
    const cli::Result packed = RunCli({"pack", archive, odd, "-o", dir.File("new.h4r")});
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_TRUE(fixture::ReadFileBytes(dir.File("new.h4r")) == fixture::ReadFileBytes(archive));
}
#endif
