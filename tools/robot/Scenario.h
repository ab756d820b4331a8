// What a scenario is given: the h4rx.exe named on the command line, and the
// scenario's own arguments. The scenarios in files of their own are declared
// here for main.cpp's table.
#pragma once

#include <string>
#include <vector>

#include "Robot.h"
#include "Workspace.h"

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

// RunScenarios.cpp: the extraction run a user can trust.
void ProgramInAnOddFolder(const Launch& launch, const Arguments& args);
void StopWithoutDecompression(const Launch& launch, const Arguments& args);
