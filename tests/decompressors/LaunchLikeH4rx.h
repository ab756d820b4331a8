// Starts a program the way h4rx starts its decompressors and waits for its end,
// and the exit codes it can give back.
#pragma once

#include <gtest/gtest.h>

// shellapi.h builds on the types of windows.h.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

#include "files/ScopedHandle.h"
#include "gzip/GzipFile.h"

namespace decompressors {

// What LaunchAndWait returns when there was no process to ask.
constexpr DWORD kNoExitCode = 0xFFFFFFFF;

// The same launch request as h4rx's: only the process handle asked back, so
// the system's own error reporting stays on. Returns the exit code.
inline DWORD LaunchAndWait(const std::string& program, const std::string& parameters) {
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.lpFile = program.c_str();
    request.lpParameters = parameters.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&request)) {
        ADD_FAILURE() << "ShellExecuteExA could not start " << program;
        return kNoExitCode;
    }
    const ScopedHandle process(request.hProcess);
    if (!process.IsValid()) {
        ADD_FAILURE() << "no process handle came back for " << program;
        return kNoExitCode;
    }
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = kNoExitCode;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}

// The exit code a decompressor gives for the outcome.
inline DWORD ExitCodeOf(GzipOutcome outcome) {
    return static_cast<DWORD>(outcome);
}

}  // namespace decompressors
