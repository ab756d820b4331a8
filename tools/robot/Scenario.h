// What a scenario is given: the h4rx.exe named on the command line, and the
// scenario's own arguments. The scenarios in files of their own are declared
// here for main.cpp's table.
#pragma once

#include <string>
#include <vector>

#include "H4rxWindow.h"
#include "Robot.h"
#include "Workspace.h"
#include "testsupport/DemoArchive.h"

using Arguments = std::vector<std::string>;

// The h4rx.exe named on the command line: started by the robot, or already running.
struct Launch {
    std::string program;
    bool attach = false;

    robot::Program Start() const {
        return attach ? robot::Program::Attach(program) : robot::Program::Start(program);
    }
    // A scenario that extracts starts a copy in its own stage instead.
    workspace::Stage MakeStage(const std::string& root, const std::string& gzipWin) const {
        if (attach) throw robot::Failure("this scenario starts its own copy of h4rx: no --attach");
        return workspace::Stage(root, program, gzipWin);
    }
};

// Texts of h4rx's messages that several scenarios expect.
constexpr char kManyEntries[] =
    "You have selected more than 500 entry.\rExtraction may takes extremely long time.\rYou can "
    "stop extraction anytime by pressing\rthe STOP button!...";
constexpr char kAborted[] = "Aborted by user!";

// A message's lines joined with a visible "\r", so that a log shows all of it.
std::string OneLine(const std::string& text);
// The messages, quoted and on one line; "none" for no message.
std::string Listed(const std::vector<std::string>& texts);
// Throws, saying when, unless exactly the wanted messages were shown.
void ExpectMessages(const std::vector<std::string>& shown, const std::vector<std::string>& wanted,
                    const std::string& when);
// Ends the program as its close button would; it must end with exit code 0.
void CloseWindow(const robot::Program& h4rx, const h4rx::MainWindow& main);
// An archive of the given entries, each stored as its entry says.
std::string ArchiveOf(const std::vector<demo::Entry>& entries);
// Presses Stop! during an extraction run into out of these entries (one row
// each, all selected, default options) and expects "Aborted by user!", the
// window idle again, and the files of the rows before the stop, the one under
// way included, and no others. Returns how many rows were written.
size_t StopAndExpectFirstRows(const robot::Program& h4rx, const h4rx::MainWindow& main,
                              const std::string& out, const std::vector<demo::Entry>& entries);

// RunScenarios.cpp: the extraction run a user can trust.
void ProgramInAnOddFolder(const Launch& launch, const Arguments& args);
void StopWithoutDecompression(const Launch& launch, const Arguments& args);
