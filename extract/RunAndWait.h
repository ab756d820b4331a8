// Starts an outside program and waits for it to end while the caller's
// window keeps handling its messages. The launcher knows no window layer: the
// caller says which window owns the start, how to handle what is pending and
// whether the program is ending.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// How the wait for a started program ended.
enum class WaitEnd {
    Ended,       // the program has ended
    GivenUp,     // the caller's program is ending, or the wait failed: it may still run
    NotStarted,  // it could not be started; the system's own error box is left on
};

// What the wait needs of the program that waits.
struct WaitHost {
    HWND owner = nullptr;  // the window the system's own messages about the start belong to
    // Handles every pending window message, then returns; called between slices.
    std::function<void()> handlePendingMessages;
    // True once the program is ending: the wait then gives up.
    std::function<bool()> ending;
};

// Starts the program with the parameter text and returns when it has ended,
// or when the host is ending.
WaitEnd RunAndWait(const std::string& programPath, const std::string& parameters,
                   const WaitHost& host);
