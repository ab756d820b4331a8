#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/Interrupt.h"
#include "files/OsFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#endif

namespace {

// Standard output failed a write; code is the C library's errno.
[[noreturn]] void FailWith(int code) {
#ifdef _WIN32
    // The C library calls a pipe being closed (ERROR_NO_DATA) an invalid argument.
    const DWORD system = GetLastError();
    if (system == ERROR_BROKEN_PIPE || system == ERROR_NO_DATA) code = EPIPE;
#endif
    if (code == EPIPE) throw OutputFailure{true, {}};
    throw OutputFailure{false, code != 0 ? std::strerror(code) : "a write failed"};
}

#ifndef _WIN32
// The text printed and not yet written. Not the C library's buffer: glibc
// drops what its buffer held when a write fails, and a write that a signal
// interrupts (the handlers do not restart calls, so that a blocked write
// gives way) must go on where it stopped or end the run.
std::string HeldText;
constexpr size_t kHeldAtMost = 8192;

// Writes count bytes, done counting those written: 0, or the errno of the
// write that failed. A write that a signal cut short goes on, unless the
// signal asked the run to stop (Interruption).
int WriteAll(const char* bytes, size_t count, size_t& done) {
    done = 0;
    while (done < count) {
        const ssize_t written = write(STDOUT_FILENO, bytes + done, count - done);
        if (written < 0 && errno != EINTR) return errno;
        if (written > 0) done += static_cast<size_t>(written);
        if (done < count) StopIfInterrupted();
    }
    return 0;
}

void WriteOutHeld() {
    size_t done = 0;
    int code = 0;
    try {
        code = WriteAll(HeldText.data(), HeldText.size(), done);
    } catch (const Interruption&) {
        HeldText.erase(0, done);
        throw;
    }
    HeldText.clear();
    if (code != 0) FailWith(code);
}
#endif

}  // namespace

bool OutputIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

void PrepareStandardStreams() {
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    // In order: a descriptor opened here takes the lowest one free.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDONLY);
#endif
}

void PrintText(const std::string& text) {
#ifdef _WIN32
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) FailWith(errno);
#else
    // A terminal shows each line as it comes, as the C library's line buffering would.
    static const bool lineByLine = OutputIsTerminal();
    HeldText += text;
    if (lineByLine || HeldText.size() >= kHeldAtMost) WriteOutHeld();
#endif
}

void FinishText() {
#ifdef _WIN32
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) FailWith(errno);
#else
    WriteOutHeld();
#endif
}

void FinishTextQuietly() {
#ifdef _WIN32
    std::fflush(stdout);
#else
    size_t done = 0;
    while (done < HeldText.size()) {
        size_t piece = HeldText.size() - done;
        if (InterruptRequested()) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) break;
            // As much as a pipe with room for a write takes without waiting.
            piece = std::min<size_t>(piece, PIPE_BUF);
        }
        const ssize_t written = write(STDOUT_FILENO, HeldText.data() + done, piece);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<size_t>(written);
    }
    HeldText.clear();
#endif
}

StandardOutput::StandardOutput() {
    FinishText();  // nothing may follow the bytes written past the text held
}

StandardOutput::Outcome StandardOutput::Write(const uint8_t* bytes, size_t count) {
#ifdef _WIN32
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (count > 0) {
        const auto piece = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
        DWORD written = 0;
        if (!WriteFile(out, bytes, piece, &written, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA) return Outcome::ReaderGone;
            reason_ = OsErrorText(static_cast<int32_t>(code));
            return Outcome::Failed;
        }
        bytes += written;
        count -= written;
    }
#else
    size_t done = 0;
    const int code = WriteAll(reinterpret_cast<const char*>(bytes), count, done);
    if (code == EPIPE) return Outcome::ReaderGone;
    if (code != 0) {
        reason_ = OsErrorText(code);
        return Outcome::Failed;
    }
#endif
    return Outcome::Written;
}
