// Standard output as a stream of bytes for cat: written straight to the
// system (on Windows with no "\n" turned into "\r\n"), and a reader that
// left, a closed pipe, told apart from a failure to write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard output is a terminal (a console on Windows), not a file or a pipe.
bool OutputIsTerminal();

class StandardOutput {
public:
    // On Linux a write to a closed pipe then fails with EPIPE instead of
    // ending the program with SIGPIPE, so that cat ends it in one place.
    StandardOutput();

    enum class Outcome { Written, ReaderGone, Failed };
    // Writes all the bytes, or says why not (Reason, after Failed).
    Outcome Write(const uint8_t* bytes, size_t count);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};
