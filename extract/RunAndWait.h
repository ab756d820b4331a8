// Starts an outside program and waits for it to end while the window keeps
// handling its messages.
#pragma once

#include <string>

// Starts the program with the parameter text and returns when it has ended,
// or when the application is terminating. False when it could not be started;
// the system's own error box for such a start is left on.
bool RunAndWait(const std::string& programPath, const std::string& parameters);
