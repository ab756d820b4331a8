// Standard output, every write checked: the text of list, info, test and
// extract -v, the help; and for cat a stream of bytes written straight to the
// system (on Windows with no "\n" turned into "\r\n"). A reader that left, a
// closed pipe, is told apart from a failure to write; a write that Ctrl-C,
// TERM or HUP interrupts (a reader that stopped reading: less, a stalled
// pipe) ends the run as the interruption it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard output is a terminal (a console on Windows), not a file or a pipe.
bool OutputIsTerminal();

// Before anything is written: on Linux a write to a closed pipe then fails
// with EPIPE instead of ending the program with SIGPIPE, so that a run ends
// in one place, its files in order; and a standard stream that was closed is
// held by /dev/null opened for reading, so that every write to it fails and no
// file the program opens takes its place.
void PrepareStandardStreams();

// Why text could not go to standard output. Raised by PrintText and
// FinishText; main ends the program with it: quietly with kExitReaderGone for
// a reader that left, else with the reason and kExitEntriesFailed.
struct OutputFailure {
    bool readerGone = false;
    std::string reason;
};

// Text to standard output, held a while so that it goes out in large writes
// (line by line to a terminal). From the run's own thread only. Raises
// OutputFailure, or Interruption (Interrupt.h) for a write that a signal
// interrupted once the commands catch them.
void PrintText(const std::string& text);
// Writes out what is held; the last step of every command.
void FinishText();
// Writes out what is held before a failure or an interruption is said, and
// raises nothing: a write that fails is not said again, and once a signal
// asked the run to stop, only what goes out without waiting is written (a
// reader that stopped reading would otherwise hold the program forever).
void FinishTextQuietly();

class StandardOutput {
public:
    // Writes go past the text held: what PrintText left goes first.
    StandardOutput();

    enum class Outcome { Written, ReaderGone, Failed };
    // Writes all the bytes, or says why not (Reason, after Failed).
    Outcome Write(const uint8_t* bytes, size_t count);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};
