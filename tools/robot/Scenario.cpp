// The steps and checks that scenarios in several files share.
#include "Scenario.h"

#include <cstdio>

#include "ExpectedFiles.h"
#include "testsupport/ArchiveWriter.h"

std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string Listed(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& t : texts) list += (list.empty() ? "\"" : ", \"") + OneLine(t) + "\"";
    return list.empty() ? "none" : list;
}

void ExpectMessages(const std::vector<std::string>& shown, const std::vector<std::string>& wanted,
                    const std::string& when) {
    if (shown != wanted)
        throw robot::Failure(when + ", the messages were " + Listed(shown) + "; expected " +
                             Listed(wanted));
}

void CloseWindow(const robot::Program& h4rx, const h4rx::MainWindow& main) {
    const DWORD exitCode = robot::CloseAndWait(h4rx, main.window);
    if (exitCode != 0)
        throw robot::Failure(h4rx.Name() + " ended with exit code " + std::to_string(exitCode));
}

std::string ArchiveOf(const std::vector<demo::Entry>& entries) {
    fixture::Archive archive;
    for (const demo::Entry& e : entries) archive.AddEntry(e.name, e.stored);
    return archive.Bytes();
}

size_t StopAndExpectFirstRows(const robot::Program& h4rx, const h4rx::MainWindow& main,
                              const std::string& out, const std::vector<demo::Entry>& entries) {
    robot::StartClick(main.stop);
    ExpectMessages(h4rx::FinishRun(h4rx, main), {kAborted}, "after Stop!");
    h4rx::ExpectIdle(main);
    // The rows are taken in list order, and the one under way was completed.
    const workspace::Tree written = workspace::ReadTree(out);
    if (written.size() >= entries.size())
        throw robot::Failure("Stop! did not stop the run: " + std::to_string(written.size()) +
                             " files");
    const std::vector<demo::Entry> done(entries.begin(),
                                        entries.begin() + static_cast<long>(written.size()));
    workspace::ExpectTree(written, expected::Files(done, true, true), out);
    std::printf("stopped after %zu of %zu rows\n", written.size(), entries.size());
    return written.size();
}
