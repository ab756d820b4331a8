// Starts an outside program and waits for it to end while the window keeps
// handling its messages.
#pragma once

#include <string>

// How the wait for a started program ended.
enum class WaitEnd {
    Ended,       // the program has ended
    GivenUp,     // the application is terminating, or the wait failed: it may still run
    NotStarted,  // it could not be started; the system's own error box is left on
};

// Starts the program with the parameter text and returns when it has ended,
// or when the application is terminating.
WaitEnd RunAndWait(const std::string& programPath, const std::string& parameters);
