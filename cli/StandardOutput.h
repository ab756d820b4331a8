// Standard output, every write checked: the text of list, info, test and
// extract -v, the help; and for cat a stream of bytes written straight to the
// system (on Windows with no "\n" turned into "\r\n"). A reader that left, a
// closed pipe, is told apart from a failure to write.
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

// Text to standard output, through the C library's buffer.
void PrintText(const std::string& text);
// Writes out what the buffer holds; the last step of every command.
void FinishText();

class StandardOutput {
public:
    // Writes go past the C library: what PrintText left in its buffer goes first.
    StandardOutput();

    enum class Outcome { Written, ReaderGone, Failed };
    // Writes all the bytes, or says why not (Reason, after Failed).
    Outcome Write(const uint8_t* bytes, size_t count);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};
