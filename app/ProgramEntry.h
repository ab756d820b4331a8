// The program entry's last line of defence.
#pragma once

#include <functional>

// Runs the whole program. An exception that escapes it (the window cannot be
// built, for instance) is shown in the standard error box instead of ending
// the program silently; the program then ends with exit code 1, else with 0.
int RunProgram(const std::function<void()>& program);
