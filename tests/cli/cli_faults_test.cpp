// extract when the system fails it on Linux: a full disk, the output folder
// taken away or replaced while a run goes on, and no /proc. Each ends with a message
// that names the entries, only whole files under final names, and nothing
// written anywhere else.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "SmallDisk.h"
#include "testsupport/SampleContent.h"

namespace fs = std::filesystem;

namespace {

using fixture::Noise;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// An archive of stored clips in folders taken in turn, more of them than
// the run keeps open, and what each file must hold. With gzip, sounds
// stored as gzip data instead, each inflated to its file.
std::map<std::string, std::string> WriteClips(const std::string& path, int count, size_t size,
                                              int folders = 1, bool gzip = false) {
    fixture::Archive a;
    std::map<std::string, std::string> files;
    const std::string type = gzip ? "sound" : "bink", extension = gzip ? ".mp3" : ".bik";
    for (int i = 0; i < count; ++i) {
        char folder[16], name[32];
        std::snprintf(folder, sizeof folder, "d%02d", i % folders);
        std::snprintf(name, sizeof name, "clip%04d", i);
        const std::string content = Noise(size, static_cast<uint32_t>(i + 1));
        a.AddEntry(type + "." + folder + "." + name + ".h4d",
                   gzip ? fixture::GzipMember(content) : content);
        files[type + "/" + folder + "/" + name + extension] = content;
    }
    fixture::WriteFileBytes(path, a.Bytes());
    return files;
}

// Every file below folder is whole (one of files, in full) and none is temporary.
size_t ExpectOnlyWholeFiles(const std::string& folder,
                            const std::map<std::string, std::string>& files) {
    size_t whole = 0;
    for (const auto& [path, bytes] : fixture::TreeOf(folder)) {
        if (path.back() == '/') continue;
        const auto expected = files.find(path);
        EXPECT_NE(expected, files.end()) << path;
        if (expected != files.end() && bytes == expected->second) ++whole;
        EXPECT_TRUE(expected != files.end() && bytes == expected->second) << path;
    }
    EXPECT_EQ(cli::TemporaryFiles(folder), 0);
    return whole;
}

}  // namespace

// The message names the file the user would have found: an inflated
// entry's without the ".gz" of its stored form.
TEST(CliFaults, AFullDiskEndsTheRunWithWholeFilesAndARerunCompletesTheTree) {
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "inflated" : "stored");
        TempFolder dir(gzip ? "gzip" : "stored");
        const std::string archive = dir.File("clips.h4r");
        // 2 MB for a disk of 512 kB
        const auto files = WriteClips(archive, 20, 100'000, 1, gzip);
        cli::SmallDisk disk(dir.File("disk"));
        if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.Why();
        const std::string out = dir.File("disk/out");

        const cli::Result full = cli::RunCli({"extract", archive, "-o", out});
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_TRUE(Contains(full.err, ".h4d: cannot write " + out + "/" +
                                           (gzip ? "sound/d00/clip" : "bink/d00/clip")))
            << full.err;
        EXPECT_TRUE(Contains(full.err, std::string(gzip ? ".mp3" : ".bik") +
                                           ": No space left on device; the run ends here"))
            << full.err;
        const size_t written = ExpectOnlyWholeFiles(out, files);
        EXPECT_LT(written, files.size());

        ASSERT_TRUE(disk.Grow());
        const cli::Result rerun = cli::RunCli({"extract", archive, "-o", out});
        EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
        EXPECT_TRUE(Contains(rerun.err, std::to_string(files.size() - written) +
                                            " entries written, " + std::to_string(written) +
                                            " skipped"))
            << rerun.err;
        EXPECT_EQ(ExpectOnlyWholeFiles(out, files), files.size());
    }
}

// A chroot or a bare sandbox may have no /proc, through which a file made
// without a name is named: the files then take a temporary name first, the
// one being written when that showed included.
TEST(CliFaults, WithoutProcEveryFileIsStillWritten) {
    TempFolder dir;
    const std::string archive = dir.File("clips.h4r");
    const auto files = WriteClips(archive, 40, 3000, 4);
    const struct {
        const char* label;
        bool wholeProc;  // else only the process's descriptors are missing from it
    } cases[] = {{"an empty /proc", true}, {"no descriptors in /proc", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string out = dir.File("out" + std::to_string(++n));
        const std::string logPath = dir.File("log" + std::to_string(n));
        const pid_t child = fork();
        if (child == 0) {
            // A mount namespace of its own, with an empty file system over
            // /proc, or over this process's descriptors in it.
            const std::string hidden =
                c.wholeProc ? "/proc" : "/proc/" + std::to_string(getpid()) + "/fd";
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", hidden.c_str(), "tmpfs", 0, "size=64k") != 0)
                _exit(77);
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, 1);
            dup2(log, 2);
            const std::string program = cli::ProgramPath();
            execl(program.c_str(), program.c_str(), "extract", archive.c_str(), "-o", out.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "cannot make a mount namespace (needs root)";
        const std::string log = fixture::ReadFileBytes(logPath);
        EXPECT_TRUE(Contains(log, "40 entries written, 0 skipped as existing, 0 failed")) << log;
        EXPECT_EQ(ExpectOnlyWholeFiles(out, files), files.size());
#ifndef __SANITIZE_ADDRESS__
        // (The leak checker of a sanitized build cannot end its check without /proc.)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
#else
        if (!c.wholeProc) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        }
#endif
    }
}

TEST(CliFaults, AFolderTakenAwayDuringARunFailsWhatIsLeftThereAndNothingLandsElsewhere) {
    TempFolder dir;
    const std::string archive = dir.File("clips.h4r");
    const auto files = WriteClips(archive, 3000, 2000, 100);
    const struct {
        const char* label;
        const char* folder;   // below the output folder: "" for the folder itself
        const char* becomes;  // "nothing", "file" or "link"
    } cases[] = {
        {"sub-folder removed", "bink/d05", "nothing"},
        {"sub-folder replaced by a file", "bink/d05", "file"},
        {"sub-folder replaced by a link to elsewhere", "bink/d05", "link"},
        {"output folder removed", "", "nothing"},
        {"output folder replaced by a link to elsewhere", "", "link"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string out = dir.File("out" + std::to_string(++n));
        const std::string elsewhere = dir.File("elsewhere" + std::to_string(n));
        fs::create_directories(elsewhere);
        TempFolder logs("logs");
        cli::Running running({"extract", archive, "-o", out}, logs.Path());
        // Held still once the run is under way, while the folder goes.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(out + "/bink/d00/clip0000.bik") &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        kill(running.Pid(), SIGSTOP);
        const size_t before = fixture::CountFilesBelow(out);
        const std::string taken = std::string(c.folder).empty() ? out : out + "/" + c.folder;
        fs::remove_all(taken);
        if (std::string(c.becomes) == "file") fixture::WriteFileBytes(taken, "");
        if (std::string(c.becomes) == "link") fs::create_directory_symlink(elsewhere, taken);
        kill(running.Pid(), SIGCONT);
        const cli::Result r = running.Wait();

        ASSERT_LT(before, files.size()) << "the run ended before the folder went";
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, ".h4d: cannot create ")) << r.err;
        EXPECT_TRUE(fs::is_empty(elsewhere));
        if (std::string(c.becomes) == "file") {
            EXPECT_EQ(fs::file_size(taken), 0u);  // nothing written into it or over it
        }
        if (std::string(c.becomes) == "file") fs::remove(taken);  // the test's own file
        if (fs::is_directory(out) && !fs::is_symlink(out)) ExpectOnlyWholeFiles(out, files);
    }
    // Beside the archive and the folders the test made, nothing.
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "clips.h4r" || name.rfind("out", 0) == 0 ||
                    name.rfind("elsewhere", 0) == 0)
            << name;
    }
}
#endif

#ifndef _WIN32
// As an ordinary user, where they may not write: the system's own reason,
// said once, and the run ends there; what came before it stays written.
TEST(CliFaults, AFolderAnOrdinaryUserMayNotWriteToIsSaidOnceAndEndsTheRun) {
    TempFolder dir;
    const std::string archive = dir.File("a.h4r");
    fixture::Archive a;
    a.AddEntry("bink.logo.h4d", "logo");
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("theme"));
    a.AddEntry("bink.intro.h4d", "intro");
    fixture::WriteFileBytes(archive, a.Bytes());
    const std::string locked = dir.File("locked"), open = dir.File("open");
    const struct {
        const char* label;
        const char*
            lockedBelowOpen;  // a folder made in the open one that the user may not write to
        bool inLocked;        // runs in the locked folder, with no -o
        std::vector<std::string> options;
        int exitCode;
        std::string message;
        std::map<std::string, std::string> written;  // below the open folder
    } cases[] = {
        {"an output folder that cannot be made",
         "",
         false,
         {"-o", locked + "/here"},
         2,
         locked + "/here: cannot create the folder: Permission denied",
         {}},
        {"the current folder",
         "",
         true,
         {},
         1,
         "bink.logo.h4d: cannot create the folder ./bink: Permission denied; the run ends here",
         {}},
        {"the current folder, flat",
         "",
         true,
         {"--flat"},
         1,
         "bink.logo.h4d: cannot create ./bink.logo.bik: Permission denied; the run ends here",
         {}},
        {"a sub-folder that cannot be made",
         "sound",
         false,
         {"-o", open},
         1,
         "sound.music.theme.h4d: cannot create the folder " + open +
             "/sound/music: Permission denied; the run ends here",
         {{"bink/", ""}, {"bink/logo.bik", "logo"}, {"sound/", ""}}},
        {"a sub-folder that takes no file",  // named as the inflated file is
         "sound/music",
         false,
         {"-o", open},
         1,
         "sound.music.theme.h4d: cannot create " + open +
             "/sound/music/theme.mp3: Permission denied; the run ends here",
         {{"bink/", ""}, {"bink/logo.bik", "logo"}, {"sound/", ""}, {"sound/music/", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(locked);
        fs::remove_all(open);
        fs::create_directories(locked);  // the test's own: only root writes there
        fs::create_directories(open);
        fs::permissions(open, fs::perms::all);
        if (*c.lockedBelowOpen) fs::create_directories(open + "/" + c.lockedBelowOpen);
        cli::RunOptions how;
        how.ordinaryUser = true;
        if (c.inLocked) how.workingFolder = locked;
        // On one thread, so that no entry after the one that fails is under way.
        std::vector<std::string> args = {"extract", archive, "-j", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const cli::Result r = cli::RunCli(args, how);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // One line says it; the summary follows where the run began.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "h4rx-cli: " + c.message + "\n") << r.err;
        EXPECT_EQ(r.err.find("h4rx-cli:", 1), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(locked));
        EXPECT_EQ(fixture::TreeOf(open), c.written);
    }
}
#endif
