// Runs h4rx-cli as a user runs it, from a test: its arguments, and what it
// printed on standard output and standard error, and its exit code.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WindowsPaths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cli {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
// The program as Windows names it (the build passes a path Wine reaches through Z:).
inline std::string ProgramPath() {
    return fixture::WithBackslashes(H4RX_CLI);
}
#else
inline std::string ProgramPath() {
    return H4RX_CLI;
}
#endif

// Text as the tests compare it: a Windows console program ends its lines in "\r\n".
inline std::string Lines(std::string text) {
#ifdef _WIN32
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    return lines;
#else
    return text;
#endif
}

// A running h4rx-cli whose output goes to two files in folder.
class Running {
public:
    Running(const std::vector<std::string>& args, const std::string& folder)
        : outPath_(folder + "stdout.txt"), errPath_(folder + "stderr.txt") {
#ifdef _WIN32
        std::string commandLine = "\"" + ProgramPath() + "\"";
        for (const std::string& a : args) commandLine += " \"" + a + "\"";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        out_ = CreateFileA(outPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, 0, nullptr);
        err_ = CreateFileA(errPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out_;
        startup.hStdError = err_;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
        }
#else
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv;
            std::string program = ProgramPath();
            argv.push_back(program.data());
            std::vector<std::string> copies = args;
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
#endif
    }

    // Waits for the end and collects what it printed.
    Result Wait() {
        Result r;
#ifdef _WIN32
        if (process_) {
            WaitForSingleObject(process_, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process_, &code);
            CloseHandle(process_);
            process_ = nullptr;
            r.exitCode = static_cast<int>(code);
        }
        CloseHandle(out_);
        CloseHandle(err_);
#else
        int status = 0;
        waitpid(pid_, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
        r.out = Lines(fixture::ReadFileBytes(outPath_));
        r.err = Lines(fixture::ReadFileBytes(errPath_));
        return r;
    }

#ifndef _WIN32
    pid_t Pid() const {
        return pid_;
    }
#endif

private:
    std::string outPath_, errPath_;
#ifdef _WIN32
    HANDLE out_ = INVALID_HANDLE_VALUE, err_ = INVALID_HANDLE_VALUE, process_ = nullptr;
#else
    pid_t pid_ = -1;
#endif
};

// Runs it to the end; its output files go to a folder of their own.
inline Result RunCli(const std::vector<std::string>& args) {
    TempFolder logs("logs");
    return Running(args, logs.Path()).Wait();
}

}  // namespace cli
