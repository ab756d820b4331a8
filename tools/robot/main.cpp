// h4rx_robot: runs one named scenario against the real h4rx.exe and exits 0
// when it holds, 1 with the reason when it does not (2 for a wrong command line).
//
//   h4rx_robot.exe [--attach] <scenario> <h4rx.exe> [arguments...]
//
// With --attach the robot drives an h4rx.exe already running from that path
// (for instance one started inside Wine's virtual desktop) instead of starting one.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "H4rxWindow.h"
#include "Robot.h"

namespace {

using Arguments = std::vector<std::string>;

// The rows the list should show: a file of rows, one a line, or just a count.
void CheckRows(const std::vector<std::string>& rows, const std::string& expected) {
    if (!expected.empty() && expected.find_first_not_of("0123456789") == std::string::npos) {
        if (rows.size() != std::stoul(expected))
            throw robot::Failure("the list shows " + std::to_string(rows.size()) + " rows, not " +
                                 expected);
        return;
    }
    std::ifstream in(expected, std::ios::binary);
    if (!in) throw robot::Failure("cannot read the expected rows from " + expected);
    std::vector<std::string> wanted;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        wanted.push_back(line);
    }
    for (size_t i = 0; i < std::min(rows.size(), wanted.size()); ++i)
        if (rows[i] != wanted[i])
            throw robot::Failure("row " + std::to_string(i) + " reads \"" + rows[i] +
                                 "\", expected \"" + wanted[i] + "\"");
    if (rows.size() != wanted.size())
        throw robot::Failure("the list shows " + std::to_string(rows.size()) + " rows, expected " +
                             std::to_string(wanted.size()));
}

// A message's lines joined with a visible "\r", so that a log shows all of it.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

void FailOnMessage(const robot::Program& program) {
    for (const robot::ShownMessage& m : robot::OpenMessages(program))
        throw robot::Failure(program.Name() + " shows the message \"" + OneLine(m.text) + "\"");
}

// Ends the program as its close button would; it must end with exit code 0.
void Close(robot::Program& h4rx, const Arguments&) {
    const DWORD exitCode = robot::CloseAndWait(h4rx, robot::WaitForWindow(h4rx, "T_Form1"));
    if (exitCode != 0)
        throw robot::Failure(h4rx.Name() + " ended with exit code " + std::to_string(exitCode));
}

// Opens the archive through the real dialog, checks the rows, closes the window.
void OpenAndList(robot::Program& h4rx, const Arguments& args) {
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    h4rx::OpenArchive(h4rx, main, args[0]);
    FailOnMessage(h4rx);
    const std::vector<std::string> rows = robot::ListRows(main.list);
    CheckRows(rows, args[1]);
    std::printf("listed %zu rows as expected\n", rows.size());
    Close(h4rx, {});
}

// Leaves the window as the README's picture shows it: an archive listed, a
// few rows selected by hand, a type picked. The caller photographs and ends it.
void ScreenshotPose(robot::Program& h4rx, const Arguments& args) {
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    h4rx::OpenArchive(h4rx, main, args[0]);
    FailOnMessage(h4rx);
    robot::SelectRows(main.list, {0, 1, 2, 3, 7});
    robot::PickComboItem(main.types, "BIK,bink");
    robot::WaitForIdle(main.window);
    robot::WaitForPaint(main.window);
    RECT r{};
    GetWindowRect(main.window, &r);
    // The window's outer rectangle, as ImageMagick's -crop geometry.
    std::printf("ready %ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    h4rx.Detach();
}

struct Scenario {
    const char* name;
    const char* usage;  // the arguments after the h4rx.exe path
    size_t argumentCount;
    void (*run)(robot::Program&, const Arguments&);
};

const Scenario kScenarios[] = {
    {"open-and-list", "<archive> <expected rows file | row count>", 2, OpenAndList},
    {"screenshot-pose", "<archive>", 1, ScreenshotPose},
    {"close", "", 0, Close},
};

int Usage() {
    std::fprintf(stderr, "usage: h4rx_robot.exe [--attach] <scenario> <h4rx.exe> [arguments...]\n");
    for (const Scenario& s : kScenarios)
        std::fprintf(stderr, "  %s <h4rx.exe> %s\n", s.name, s.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args(argv + 1, argv + argc);
    const bool attach = !args.empty() && args[0] == "--attach";
    if (attach) args.erase(args.begin());
    if (args.size() < 2) return Usage();
    const Scenario* scenario = nullptr;
    for (const Scenario& s : kScenarios)
        if (args[0] == s.name) scenario = &s;
    if (!scenario || args.size() != 2 + scenario->argumentCount) return Usage();

    std::setvbuf(stdout, nullptr, _IONBF, 0);  // "ready" must reach a waiting script at once
    try {
        robot::Program h4rx =
            attach ? robot::Program::Attach(args[1]) : robot::Program::Start(args[1]);
        scenario->run(h4rx, Arguments(args.begin() + 2, args.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "h4rx_robot %s: FAILED: %s\n", scenario->name, e.what());
        return 1;
    }
    std::printf("h4rx_robot %s: passed\n", scenario->name);
    return 0;
}
