#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/OsFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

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
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) FailWith(errno);
}

void FinishText() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) FailWith(errno);
}

StandardOutput::StandardOutput() {
    FinishText();  // nothing may follow the bytes written past the C library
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
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) return Outcome::ReaderGone;
            reason_ = OsErrorText(errno);
            return Outcome::Failed;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
#endif
    return Outcome::Written;
}
