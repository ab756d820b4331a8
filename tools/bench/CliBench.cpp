// h4rx_cli_bench: figures for the command line, as ratios against other
// tools measured in the same run, in turn; it passes or fails nothing.
//
//   h4rx_cli_bench H4RX_CLI WORK_FOLDER [WINDOW_BENCH_COMMAND [WINDOWS_CLI_COMMAND]]
//
// Generates an archive of 30,001 entries (most gzip-compressed, about 300 MB
// unpacked), a tar and a zip (deflate, level 1) holding exactly the files
// extract writes, a tar of the files --no-gunzip writes, and two smaller
// archives. Measures, each pair alternating run by run: extract against
// tar -xf, unzip -q, bsdtar -xf and 7zz x; test against unzip -tq and 7zz t;
// --no-gunzip against tar -xf of the stored files; extract on one thread
// against the default; pack of the extracted tree with one file edited
// against tar -cf and zip -r -q -1 of it; diff against cmp, of two archives
// alike and of the base and the packed one. Also list against one read of the index
// bytes, and peak memory for the three archives. With WINDOW_BENCH_COMMAND (the Windows h4rx_bench
// under Wine, given "window-run ARCHIVE FOLDER"), it estimates the window's run; with
// WINDOWS_CLI_COMMAND (h4rx-cli.exe under Wine), it times the Windows console program's extract on
// one thread and on all.
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
// Runs of each command in a pair, in turn.
constexpr int kPairs = 5;
// Pairs whose figure is a user time, which the kernel samples (PairFigures).
constexpr int kUserTimePairs = 15;

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;   // user and system time
    double userSeconds = 0;  // user time alone
    long maxRssKb = 0;
};

// Runs a command line through the shell and measures its wall time and peak memory.
Measured RunCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.maxRssKb = usage.ru_maxrss;
    m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + command);
    return m;
}

// The median of kRuns runs, each after prepare (not timed).
Measured Median(const std::string& command, const std::string& prepare) {
    std::vector<Measured> runs;
    for (int i = 0; i < kRuns; ++i) {
        if (!prepare.empty()) RunCommand(prepare);
        runs.push_back(RunCommand(command));
    }
    std::sort(runs.begin(), runs.end(),
              [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

// Content that compresses about as game resources do: runs of words between noise.
std::string Content(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"gold ",   "wood ",  "knight ", "castle ",
                                         "dragon ", "spell ", "hero ",   "army "};
    std::string s;
    s.reserve(size + 64);
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x] { return x = x * 1103515245u + 12345u; };
    while (s.size() < size) {
        if (next() >> 31) {
            for (int i = 0; i < 64; ++i) s += static_cast<char>(next() >> 24);
        } else {
            for (int i = 0; i < 10; ++i) s += kWords[(next() >> 16) % 8];
        }
    }
    s.resize(size);
    return s;
}

struct Generated {
    std::string archive;
    std::string unpackedTar;  // the files as extract leaves them
    std::string unpackedZip;  // the same files, deflated at level 1
    std::string storedTar;    // the files as extract --no-gunzip leaves them
    size_t entries = 0;
    size_t compressed = 0;
    uint64_t unpackedBytes = 0;
    uint64_t indexBytes = 0;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    if (!fixture::WriteFileBytes(path.string(), bytes))
        throw std::runtime_error("cannot write " + path.string());
}

// An archive of entries named like the game's, and the two trees extraction
// makes of it, packed into tars; the trees themselves are removed again.
// Without write, only the figures. Scale multiplies every entry's size.
Generated Generate(const fs::path& work, const std::string& name, size_t entries, bool write,
                   size_t scale = 1) {
    static const char* const kCompressed[] = {"sound", "strings", "table", "bitmap_raw", "font"};
    static const char* const kExtension[] = {"mp3", "strings", "table", "raw", "font"};
    Generated g;
    g.entries = entries;
    g.indexBytes = 12;
    g.archive = (work / (name + ".h4r")).string();
    const fs::path unpacked = work / (name + "-unpacked");
    const fs::path stored = work / (name + "-stored");
    fixture::Archive a;
    g.unpackedTar = (work / (name + "-unpacked.tar")).string();
    g.storedTar = (work / (name + "-stored.tar")).string();
    g.unpackedZip = (work / (name + "-unpacked.zip")).string();
    for (size_t i = 0; i < entries; ++i) {
        const size_t size = (2000 + (i * 7919) % 16000) * scale;
        const bool video = i % 10 == 0;  // a tenth is video, stored as it is
        const size_t type = i % 5;
        const std::string folder = "group" + std::to_string(i % 50);
        const std::string item = "item" + std::to_string(i);
        const std::string typeName = video ? "bink" : kCompressed[type];
        const std::string entryName = typeName + "." + folder + "." + item + ".h4d";
        const std::string file = item + "." + (video ? "bik" : kExtension[type]);
        g.unpackedBytes += size;
        g.indexBytes += 26 + entryName.size();
        g.compressed += video ? 0 : 1;
        if (!write) continue;
        const std::string content = Content(size, static_cast<uint32_t>(i));
        std::string bytes = content;
        if (!video) {
            bytes = fixture::GzipMember(content, fixture::Compression::kFastest);
            // Raw bitmaps begin with a 16-byte header that extraction skips.
            if (type == 3) bytes = std::string(16, 'H') + bytes;
        }
        a.AddEntry(entryName, bytes);
        WriteFile(unpacked / typeName / folder / file, content);
        WriteFile(stored / typeName / folder / file,
                  type == 3 && !video ? bytes.substr(16) : bytes);
    }
    if (!write) return g;
    WriteFile(g.archive, a.Bytes());
    RunCommand("tar -cf '" + g.unpackedTar + "' -C '" + unpacked.string() + "' .");
    RunCommand("cd '" + unpacked.string() + "' && zip -1 -r -q '" + g.unpackedZip + "' .");
    RunCommand("tar -cf '" + g.storedTar + "' -C '" + stored.string() + "' .");
    fs::remove_all(unpacked);
    fs::remove_all(stored);
    return g;
}

double ReadIndexBytes(const std::string& path, uint64_t count) {
    std::vector<char> block(1 << 20);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        FILE* f = std::fopen(path.c_str(), "rb");
        uint64_t left = count;
        while (left > 0) {
            const size_t n = std::fread(block.data(), 1, std::min<uint64_t>(left, block.size()), f);
            if (n == 0) break;
            left -= n;
        }
        std::fclose(f);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Figure(const char* what, double seconds, const std::string& extra = "") {
    std::printf("%-58s %9.3f s  %s\n", what, seconds, extra.c_str());
    std::fflush(stdout);
}

std::string Ratio(const char* name, double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, "%s = %.2f", name, a / b);
    return text;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct PairFigures {
    double aSeconds = 0, bSeconds = 0, aCpu = 0, bCpu = 0, aUser = 0, bUser = 0;
    double ratio = 0;  // the median of the pairs' wall-time ratios a / b
    // The median of the pairs' user-time ratios a / b. The kernel splits a
    // process's time into user and system time by sampling, so a short
    // run's user time is coarse: pairs that ask about it run more often.
    double userRatio = 0;
    int pairs = 0;
    long aMaxRssKb = 0;  // the largest of a's runs
};

// a and b in turn, pairs times each, each run after prepare (not timed).
PairFigures Compare(const std::string& a, const std::string& b, const std::string& prepare,
                    int pairs = kPairs) {
    std::vector<double> aWall, bWall, aCpu, bCpu, aUser, bUser, ratios, userRatios;
    PairFigures f;
    f.pairs = pairs;
    for (int i = 0; i < pairs; ++i) {
        if (!prepare.empty()) RunCommand(prepare);
        const Measured ma = RunCommand(a);
        if (!prepare.empty()) RunCommand(prepare);
        const Measured mb = RunCommand(b);
        aWall.push_back(ma.seconds);
        bWall.push_back(mb.seconds);
        aCpu.push_back(ma.cpuSeconds);
        bCpu.push_back(mb.cpuSeconds);
        aUser.push_back(ma.userSeconds);
        bUser.push_back(mb.userSeconds);
        ratios.push_back(ma.seconds / mb.seconds);
        if (mb.userSeconds > 0) userRatios.push_back(ma.userSeconds / mb.userSeconds);
        f.aMaxRssKb = std::max(f.aMaxRssKb, ma.maxRssKb);
    }
    f.aSeconds = MedianOf(aWall);
    f.bSeconds = MedianOf(bWall);
    f.aCpu = MedianOf(aCpu);
    f.bCpu = MedianOf(bCpu);
    f.aUser = MedianOf(aUser);
    f.bUser = MedianOf(bUser);
    f.ratio = MedianOf(ratios);
    if (!userRatios.empty()) f.userRatio = MedianOf(userRatios);
    return f;
}

void PrintPair(const char* a, const char* b, const PairFigures& f) {
    std::printf("%-34s %7.3f s wall %7.3f s cpu %7.3f s user\n", a, f.aSeconds, f.aCpu, f.aUser);
    std::printf(
        "%-34s %7.3f s wall %7.3f s cpu %7.3f s user   %s / %s = %.2f, user %.2f (medians of "
        "%d pairs)\n",
        b, f.bSeconds, f.bCpu, f.bUser, "first", "second", f.ratio, f.userRatio, f.pairs);
    std::fflush(stdout);
}

// Whether the shell finds a program.
bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr,
                     "usage: h4rx_cli_bench H4RX_CLI WORK_FOLDER [WINDOW_BENCH_COMMAND|- "
                     "[WINDOWS_CLI_COMMAND]]\n");
        return 2;
    }
    const std::string cli = fs::absolute(argv[1]).string();
    const fs::path work = fs::absolute(argv[2]);
    fs::remove_all(work);
    fs::create_directories(work);
    try {
        double load[3] = {0, 0, 0};
        getloadavg(load, 3);
        std::printf(
            "h4rx-cli benchmark, warm file cache; load average at the start %.2f (%d cores)\n",
            load[0], get_nprocs());
        std::printf("h4rx-cli's threads: one per core unless -j says otherwise (here %d)\n",
                    get_nprocs());
        // Made by a child process: this one stays small, since a child's peak
        // memory counts what it was before its program started.
        const pid_t maker = fork();
        if (maker == 0) {
            Generate(work, "large", 30001, true);
            Generate(work, "small", 3001, true);
            Generate(work, "bulky", 3001, true, 10);
            _exit(0);
        }
        int made = 0;
        waitpid(maker, &made, 0);
        if (!WIFEXITED(made) || WEXITSTATUS(made) != 0)
            throw std::runtime_error("cannot generate the archives");
        const Generated big = Generate(work, "large", 30001, false);
        const Generated small = Generate(work, "small", 3001, false);
        const Generated bulky = Generate(work, "bulky", 3001, false, 10);
        std::printf(
            "archive: %zu entries (%zu gzip-compressed), %.0f MB stored, %.0f MB unpacked\n",
            big.entries, big.compressed, fs::file_size(big.archive) / 1e6, big.unpackedBytes / 1e6);

        const double indexRead = ReadIndexBytes(big.archive, big.indexBytes);
        const Measured head = Median(
            "head -c " + std::to_string(big.indexBytes) + " '" + big.archive + "' >/dev/null", "");
        const Measured list = Median("'" + cli + "' list '" + big.archive + "' >/dev/null", "");
        char extra[96];
        std::snprintf(extra, sizeof extra, "(%.1f MB of index)", big.indexBytes / 1e6);
        Figure("one sequential read of the index bytes, in-process", indexRead, extra);
        Figure("the same read by head -c (a process)", head.seconds);
        Figure("h4rx-cli list", list.seconds,
               Ratio("list / head", list.seconds, head.seconds) + ", " +
                   Ratio("list / read", list.seconds, indexRead));

        const std::string out = (work / "out").string();
        const std::string fresh = "rm -rf '" + out + "' && mkdir -p '" + out + "'";
        const std::string q = "'" + cli + "' ";
        const std::string extract = q + "extract -q '" + big.archive + "' -o '" + out + "'";
        const std::string zip = "'" + big.unpackedZip + "'";
        std::printf("\nPairs, each alternating run by run after a fresh output folder:\n");
        const PairFigures tar =
            Compare(extract, "tar -xf '" + big.unpackedTar + "' -C '" + out + "'", fresh);
        PrintPair("h4rx-cli extract", "tar -xf (the unpacked files)", tar);
        const struct {
            const char* program;
            const char* label;
            std::string command;
        } peers[] = {
            {"unzip", "unzip -q (the zip)", "unzip -q -o " + zip + " -d '" + out + "'"},
            {"bsdtar", "bsdtar -xf (the zip)", "bsdtar -xf " + zip + " -C '" + out + "'"},
            {"7zz", "7zz x (the zip)", "7zz x -y -bd -bso0 -bsp0 " + zip + " '-o" + out + "'"},
        };
        for (const auto& peer : peers) {
            if (!Have(peer.program)) {
                std::printf("%s: not installed, left out\n", peer.program);
                continue;
            }
            PrintPair("h4rx-cli extract", peer.label, Compare(extract, peer.command, fresh));
        }
        const std::string test = q + "test -q '" + big.archive + "'";
        if (Have("unzip"))
            PrintPair("h4rx-cli test", "unzip -tq (the zip)",
                      Compare(test, "unzip -tq " + zip + " >/dev/null", ""));
        if (Have("7zz"))
            PrintPair("h4rx-cli test", "7zz t (the zip)",
                      Compare(test, "7zz t -bd -bso0 -bsp0 " + zip, ""));
        PrintPair(
            "h4rx-cli extract -j 1 --no-gunzip", "tar -xf (the stored files)",
            Compare(q + "extract -q -j 1 --no-gunzip '" + big.archive + "' -o '" + out + "'",
                    "tar -xf '" + big.storedTar + "' -C '" + out + "'", fresh, kUserTimePairs));
        PrintPair("h4rx-cli extract --no-gunzip", "tar -xf (the stored files)",
                  Compare(q + "extract -q --no-gunzip '" + big.archive + "' -o '" + out + "'",
                          "tar -xf '" + big.storedTar + "' -C '" + out + "'", fresh));
        PrintPair(
            "h4rx-cli extract -j 1", "h4rx-cli extract",
            Compare(q + "extract -q -j 1 '" + big.archive + "' -o '" + out + "'", extract, fresh));
        // pack of the tree extract makes, one file of it edited, against
        // archivers that pack the same tree; then diff of the base and the
        // new archive against cmp of them (both end with 1: they differ).
        const std::string tree = (work / "tree").string();
        const std::string packed = (work / "packed.h4r").string();
        RunCommand(q + "extract -q '" + big.archive + "' -o '" + tree + "'");
        RunCommand("printf 'an edited file' > \"$(find '" + tree + "' -type f | head -n 1)\"");
        const std::string pack =
            q + "pack -q '" + big.archive + "' '" + tree + "' -o '" + packed + "'";
        const std::string tarOut = (work / "tree.tar").string();
        PrintPair("h4rx-cli pack (one file edited)", "tar -cf (the same tree)",
                  Compare(pack, "tar -cf '" + tarOut + "' -C '" + tree + "' .", ""));
        if (Have("zip")) {
            const std::string zipOut = (work / "tree.zip").string();
            PrintPair("h4rx-cli pack (one file edited)", "zip -r -q -1 (the same tree)",
                      Compare(pack, "cd '" + tree + "' && zip -r -q -1 '" + zipOut + "' .",
                              "rm -f '" + zipOut + "'"));
        }
        // Two archives alike (a copy): both read every byte (exit 0).
        const std::string copy = (work / "copy.h4r").string();
        fs::copy_file(big.archive, copy);
        PrintPair("h4rx-cli diff (base, a copy)", "cmp (base, a copy)",
                  Compare(q + "diff '" + big.archive + "' '" + copy + "' >/dev/null",
                          "cmp '" + big.archive + "' '" + copy + "' >/dev/null", ""));
        fs::remove(copy);
        PrintPair(
            "h4rx-cli diff (base, packed)", "cmp (base, packed)",
            Compare(q + "diff '" + big.archive + "' '" + packed + "' >/dev/null; [ $? -eq 1 ]",
                    "cmp '" + big.archive + "' '" + packed + "' >/dev/null; [ $? -eq 1 ]", ""));
        fs::remove_all(tree);

        // H4RX_BENCH_BASELINE: an earlier h4rx-cli, for before and after.
        if (const char* baseline = std::getenv("H4RX_BENCH_BASELINE")) {
            const std::string b = std::string("'") + baseline + "' ";
            PrintPair(
                "h4rx-cli extract (baseline)", "h4rx-cli extract",
                Compare(b + "extract -q '" + big.archive + "' -o '" + out + "'", extract, fresh));
            PrintPair("h4rx-cli test (baseline)", "h4rx-cli test",
                      Compare(b + "test -q '" + big.archive + "'", test, ""));
        }

        const Measured smallExtract =
            Median(q + "extract -q '" + small.archive + "' -o '" + out + "'", fresh);
        const Measured bulkyExtract =
            Median(q + "extract -q '" + bulky.archive + "' -o '" + out + "'", fresh);
        // The data goes through a bounded number of bytes in flight, so only
        // the number of entries may move this figure (the index and the names
        // written are kept), not their size.
        const auto peak = [](long kb, const Generated& g) {
            std::printf("peak memory of extract: %6ld kB for %5zu entries, %4.0f MB unpacked\n", kb,
                        g.entries, g.unpackedBytes / 1e6);
        };
        std::printf("\n");
        peak(smallExtract.maxRssKb, small);
        peak(bulkyExtract.maxRssKb, bulky);
        peak(tar.aMaxRssKb, big);

        if (argc == 5) {
            // The Windows console program under Wine: every file it makes
            // goes through Wine, which the threads share.
            const std::string windows =
                std::string(argv[4]) + " extract -q 'Z:" + big.archive + "' -o 'Z:" + out + "'";
            const PairFigures f =
                Compare(std::string(argv[4]) + " extract -q -j 1 'Z:" + big.archive +
                            "' -o 'Z:" + out + "'",
                        windows, fresh, 3);
            PrintPair("h4rx-cli.exe extract -j 1 (Wine)", "h4rx-cli.exe extract (Wine)", f);
        }
        const Measured extractRun{tar.aSeconds, tar.aCpu, tar.aUser, tar.aMaxRssKb};
        if (argc >= 4 && std::string(argv[3]) != "-") {
            // The window's run: its run without GZIP, plus one launch per compressed entry.
            const std::string command =
                std::string(argv[3]) + " window-run 'Z:" + big.archive + "' 'Z:" + out + "-window'";
            FILE* pipe = popen(command.c_str(), "r");
            double run = 0, launch = 0;
            int entries = 0;
            char line[512];
            while (pipe && std::fgets(line, sizeof line, pipe))
                std::sscanf(line, "window-run-seconds %lf launch-seconds %lf entries %d", &run,
                            &launch, &entries);
            if (pipe) pclose(pipe);
            if (entries != static_cast<int>(big.entries))
                throw std::runtime_error("the window's run did not report its figures");
            const double estimate = run + launch * static_cast<double>(big.compressed);
            Figure("window's run under Wine, GZIP off (measured)", run);
            Figure("one gzip_win.exe launch under Wine (median of 9)", launch);
            Figure("window's run with GZIP (run + launches x compressed)", estimate,
                   Ratio("window / h4rx-cli", estimate, extractRun.seconds));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        fs::remove_all(work);
        return 1;
    }
    // H4RX_BENCH_KEEP keeps the archives and tars, for profiling by hand.
    if (!std::getenv("H4RX_BENCH_KEEP")) fs::remove_all(work);
    return 0;
}
