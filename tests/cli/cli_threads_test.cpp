// extract and test with several threads: whatever the number, the tree, the
// report and the exit code are those of one thread, also where entries
// depend on one another (two entries with one target, a compressed file
// kept under the name another entry takes, a failing entry between them, a
// folder that a later entry makes).
#include <gtest/gtest.h>

#include <tuple>

#include "CliFixtures.h"
#include "CliRunner.h"

namespace {

using cli::RunCli;
using Tree = std::map<std::string, std::string>;

// Standard error without the summary's time, which differs from run to run.
std::string WithoutTime(const std::string& err) {
    const size_t in = err.rfind(" in ");
    return in == std::string::npos ? err : err.substr(0, in);
}

// The text with the output folder, however it is written, as "OUT".
std::string WithoutFolder(std::string text, const std::string& folder) {
    for (const std::string& form : {folder, fixture::WithBackslashes(folder)})
        for (size_t at = text.find(form); at != std::string::npos; at = text.find(form, at))
            text.replace(at, form.size(), "OUT");
    return text;
}

// An archive of many small entries that keep every worker busy, with the
// entries whose outcome hangs on an earlier one's spread between them.
fixture::Archive Tangled() {
    fixture::Archive a;
    // A name through a folder its own target does not make, then an entry
    // that makes that folder, with nothing between them that waits.
    for (int k = 0; k < 10; ++k) {
        a.AddEntry("bink.dir" + std::to_string(k) + "\\loose.h4d", "loose");
        a.AddEntry("bink.dir" + std::to_string(k) + ".made.h4d", "made");
    }
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 10) {
            case 0:
                a.AddEntry("sound.music.track" + n + ".h4d", fixture::GzipMember("track " + n));
                break;
            case 1:  // one target, two spellings: the first one wins
                a.AddEntry("Bink.Same" + std::to_string(i / 20) + ".h4d", "first " + n);
                break;
            case 2:
                a.AddEntry("bink.same" + std::to_string(i / 20) + ".h4d", "second " + n);
                break;
            case 3:  // stays compressed under x.gz, a name the next entry inflates to
                a.AddEntry("gz.x" + std::to_string(i / 10) + ".h4d", "not gzip " + n);
                break;
            case 4:
                a.AddEntry("gz.x" + std::to_string(i / 10) + ".gz", fixture::GzipMember("gz " + n));
                break;
            case 5:  // damaged data, then the same target once more
                a.AddEntry("strings.text" + std::to_string(i / 10) + ".h4d",
                           fixture::GzipMember("text").substr(0, 15));
                break;
            case 6:
                a.AddEntry("strings.TEXT" + std::to_string(i / 10) + ".h4d",
                           fixture::GzipMember("text " + n));
                break;
            case 7:
                a.AddRecord("sound.beyond" + n + ".h4d", 1'000'000'000, 10);
                break;
            case 8:
                a.AddEntry("sound..\\..\\out" + n + ".h4d", fixture::GzipMember("away"));
                break;
            default:
                a.AddEntry("game_maps.map" + n + ".h4d", std::string(16, 'H') + "map " + n);
                break;
        }
    }
    return a;
}

}  // namespace

TEST(CliThreads, EveryThreadCountMakesTheTreeAndReportOfOne) {
    TempFolder dir;
    const std::string archive = dir.File("tangled.h4r");
    fixture::WriteFileBytes(archive, Tangled().Bytes());
#ifdef _WIN32
    // Every run through Wine costs seconds (and ten times that emulated): the
    // rules are the same code everywhere, so fewer runs here.
    const std::vector<std::vector<std::string>> optionSets = {{}, {"--overwrite"}};
    const std::vector<const char*> threadCounts = {"1", "3"};
#else
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--overwrite"}, {"--flat"}, {"--no-gunzip", "--overwrite"}};
    const std::vector<const char*> threadCounts = {"1", "2", "3", "8"};
#endif
    int set = 0;
    for (const auto& options : optionSets) {
        SCOPED_TRACE("option set " + std::to_string(set));
        // Each run's exit code, output, report and tree after it.
        using Runs = std::vector<std::tuple<int, std::string, std::string, Tree>>;
        Runs one;
        for (const char* threads : threadCounts) {
            SCOPED_TRACE(std::string("-j") + threads);
            const std::string out = dir.File("out" + std::to_string(set) + "-" + threads);
            // Twice into the same folder: the second run meets every file the first wrote.
            Runs runs;
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<std::string> args = {"extract", archive, "-o",   out,
                                                 "-v",      "-j",    threads};
                args.insert(args.end(), options.begin(), options.end());
                const cli::Result r = RunCli(args);
                runs.emplace_back(r.exitCode, WithoutFolder(r.out, out),
                                  WithoutFolder(WithoutTime(r.err), out), fixture::TreeOf(out));
            }
            if (std::string(threads) == "1") {
                one = runs;
                EXPECT_EQ(std::get<0>(runs[0]), 1);
                continue;
            }
            for (size_t pass = 0; pass < runs.size(); ++pass) {
                SCOPED_TRACE("pass " + std::to_string(pass));
                EXPECT_EQ(std::get<0>(runs[pass]), std::get<0>(one[pass]));
                EXPECT_EQ(std::get<1>(runs[pass]), std::get<1>(one[pass]));
                EXPECT_EQ(std::get<2>(runs[pass]), std::get<2>(one[pass]));
                EXPECT_EQ(std::get<3>(runs[pass]), std::get<3>(one[pass]));
            }
        }
        ++set;
    }

    cli::Result one = RunCli({"test", archive, "-v", "-j", "1"});
    for (const char* threads : {"2", "8"}) {
        const cli::Result r = RunCli({"test", archive, "-v", "-j", threads});
        EXPECT_EQ(r.exitCode, one.exitCode);
        EXPECT_EQ(r.out, one.out);
        EXPECT_EQ(r.err, one.err);
    }
}
