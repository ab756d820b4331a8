// Runs h4rx-cli as a user runs it, from a test: its arguments, and what it
// printed on standard output and standard error, and its exit code.
#pragma once

#include <chrono>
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
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <thread>
#include <utility>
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

// Where the program's standard output goes: a file the test reads, or one of
// the places a write to it fails.
enum class Stdout {
    File,
    FullDevice,   // every write fails as on a full disk (/dev/full)
    Closed,       // no standard output at all
    ClosedPipe,   // a pipe whose reader has gone
    StalledPipe,  // a pipe whose reader stays but reads nothing: once full, a write waits
};

#ifndef _WIN32
// From here on (and in the program this process becomes) no file can be made
// without a name (O_TMPFILE fails as on a FUSE mount, sshfs or ntfs-3g), so
// that every pending file gets a temporary name in its folder.
inline bool ForbidUnnamedFiles() {
    constexpr unsigned kOpenFlags = offsetof(seccomp_data, args[2]);  // the low half, little-endian
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kOpenFlags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#endif

#ifndef _WIN32
// In a child process: becomes the program with args, from its path or from
// programFd (the program opened already); ends the child with 127 where it
// cannot.
[[noreturn]] inline void BecomeTheProgram(const std::vector<std::string>& args,
                                          int programFd = -1) {
    std::vector<std::string> copies = args;
    std::string program = ProgramPath();
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (programFd >= 0)
        fexecve(programFd, argv.data(), environ);
    else
        execv(program.c_str(), argv.data());
    _exit(127);
}
#endif

#ifndef _WIN32
// The user an ordinary user's run takes where the tests run as root.
inline std::pair<uid_t, gid_t> NobodyIds() {
    if (const passwd* nobody = getpwnam("nobody")) return {nobody->pw_uid, nobody->pw_gid};
    return {65534, 65534};
}
#endif

// How a test runs the program besides its arguments.
struct RunOptions {
    Stdout out = Stdout::File;
    // Standard output as it was written, byte for byte (cat's bytes), not
    // read as text whose Windows line ends become "\n" (Lines).
    bool outputAsBytes = false;
#ifdef _WIN32
    // In a process group of its own, so that a Ctrl-Break sent to that
    // group (Interrupt) reaches it alone.
    bool ownProcessGroup = false;
#else
    bool namedPendingFiles = false;  // ForbidUnnamedFiles
    // As an ordinary user (nobody) where the test runs as root.
    bool ordinaryUser = false;
    std::string workingFolder = {};  // where it runs; empty: where the test runs
#endif
};

// A running h4rx-cli whose output goes to two files in folder.
class Running {
public:
    Running(const std::vector<std::string>& args, const std::string& folder,
            const RunOptions& how = {})
        : outPath_(folder + "stdout.txt"),
          errPath_(folder + "stderr.txt"),
          outputAsBytes_(how.outputAsBytes) {
#ifdef _WIN32
        std::string commandLine = "\"" + ProgramPath() + "\"";
        for (const std::string& a : args) commandLine += " \"" + a + "\"";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE pipeReader = nullptr;
        switch (how.out) {
            case Stdout::File:
                out_ = CreateFileA(outPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, 0, nullptr);
                break;
            case Stdout::FullDevice:
                out_ = CreateFileA("Z:\\dev\\full", GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0,
                                   nullptr);
                break;
            case Stdout::Closed:
                out_ = nullptr;
                break;
            case Stdout::ClosedPipe:
                CreatePipe(&pipeReader, &out_, &inherit, 0);
                CloseHandle(pipeReader);
                break;
            case Stdout::StalledPipe:
                CreatePipe(&stalledReader_, &out_, &inherit, 0);
                SetHandleInformation(stalledReader_, HANDLE_FLAG_INHERIT, 0);
                break;
        }
        err_ = CreateFileA(errPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out_;
        startup.hStdError = err_;
        PROCESS_INFORMATION process{};
        const DWORD flags = how.ownProcessGroup ? CREATE_NEW_PROCESS_GROUP : 0;
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                           nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
        }
#else
        int pipeEnds[2] = {-1, -1};
        const bool piped = how.out == Stdout::ClosedPipe || how.out == Stdout::StalledPipe;
        if (piped && pipe(pipeEnds) != 0) return;
        const auto [nobodyUser, nobodyGroup] = NobodyIds();
        pid_ = fork();
        if (pid_ == 0) {
            int out = -1;
            if (how.out == Stdout::File)
                out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (how.out == Stdout::FullDevice) out = open("/dev/full", O_WRONLY);
            if (piped) out = pipeEnds[1];
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0)
                dup2(out, 1);
            else
                close(1);
            dup2(err, 2);
            if (piped) {
                close(pipeEnds[0]);
                close(pipeEnds[1]);
            }
            if (how.namedPendingFiles && !ForbidUnnamedFiles()) _exit(126);
            if (!how.workingFolder.empty() && chdir(how.workingFolder.c_str()) != 0) _exit(126);
            // An ordinary user's run starts the program from a descriptor
            // opened as root: the clone it was built in may lie in a folder
            // that only its owner may enter (mktemp -d makes such a folder).
            int program = -1;
            if (how.ordinaryUser && geteuid() == 0) {
                program = open(ProgramPath().c_str(), O_RDONLY | O_CLOEXEC);
                if (program < 0 || setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 ||
                    setuid(nobodyUser) != 0)
                    _exit(126);
            }
            BecomeTheProgram(args, program);
        }
        // The reader goes before the program writes a byte; a stalled one stays to the end.
        if (piped) close(pipeEnds[1]);
        if (how.out == Stdout::ClosedPipe) close(pipeEnds[0]);
        if (how.out == Stdout::StalledPipe) stalledReader_ = pipeEnds[0];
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
        if (out_) CloseHandle(out_);
        CloseHandle(err_);
        if (stalledReader_) CloseHandle(stalledReader_);
        stalledReader_ = nullptr;
#else
        int status = 0;
        waitpid(pid_, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (stalledReader_ >= 0) close(stalledReader_);
        stalledReader_ = -1;
#endif
        r.out = fixture::ReadFileBytes(outPath_);
        if (!outputAsBytes_) r.out = Lines(r.out);
        r.err = Lines(fixture::ReadFileBytes(errPath_));
        return r;
    }

#ifdef _WIN32
    unsigned long Pid() const {
        return GetProcessId(process_);
    }
#else
    pid_t Pid() const {
        return pid_;
    }
#endif

#ifndef _WIN32
    // It waits in a write to its standard output (a pipe that is full): the
    // system call it is blocked in, as /proc shows it, writes to descriptor 1.
    bool WaitsToWriteOutput() const {
        const std::string call =
            fixture::ReadFileBytes("/proc/" + std::to_string(pid_) + "/syscall");
        return call.rfind(std::to_string(SYS_write) + " 0x1 ", 0) == 0;
    }
#endif

    // Whether it ends within limit; it stays to be waited for (Wait).
    bool EndsWithin(std::chrono::milliseconds limit) const {
#ifdef _WIN32
        return WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
#else
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < end);
        return false;
#endif
    }

#ifdef _WIN32
    // Presses Ctrl-Break in its console, as a user does: to its own process
    // group (RunOptions::ownProcessGroup), else (Ctrl-C) to every process of
    // the console, this one too, which takes no harm (ConsoleForInterrupts).
    bool Interrupt(DWORD event) const {
        return GenerateConsoleCtrlEvent(event, event == CTRL_BREAK_EVENT ? Pid() : 0) != 0;
    }
#endif

    // Ends it at once, as a power cut or a killed process ends a program:
    // nothing of its own runs after.
    void Kill() {
#ifdef _WIN32
        TerminateProcess(process_, 137);
#else
        kill(pid_, SIGKILL);
#endif
    }

private:
    std::string outPath_, errPath_;
    bool outputAsBytes_ = false;
#ifdef _WIN32
    HANDLE out_ = INVALID_HANDLE_VALUE, err_ = INVALID_HANDLE_VALUE, process_ = nullptr;
    HANDLE stalledReader_ = nullptr;
#else
    pid_t pid_ = -1;
    int stalledReader_ = -1;
#endif
};

#ifdef _WIN32
// The version of Wine this runs under; nullptr on Windows itself.
inline const char* WineVersion() {
    using Version = const char*(CDECL*)();
    const FARPROC found = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    // Through void(*)(), the function type any other converts to without a warning.
    return found ? reinterpret_cast<Version>(reinterpret_cast<void (*)()>(found))() : nullptr;
}

// This process lets a Ctrl-C pass, as a shell waiting for a program does.
inline BOOL WINAPI LetCtrlCPass(DWORD event) {
    return event == CTRL_C_EVENT;
}

// A console of its own for this process and the programs it starts, where
// Ctrl-C and Ctrl-Break can be pressed without reaching any other process.
// The standard handles stay as they were, so that the test's output goes
// where it went.
inline bool ConsoleForInterrupts() {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE),
                 err = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    const bool made = AllocConsole() != 0;
    SetStdHandle(STD_INPUT_HANDLE, in);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    SetStdHandle(STD_ERROR_HANDLE, err);
    return made && SetConsoleCtrlHandler(LetCtrlCPass, TRUE) != 0;
}
#endif

// Runs it to the end; its output files go to a folder of their own.
inline Result RunCli(const std::vector<std::string>& args, const RunOptions& how = {}) {
    TempFolder logs("logs");
    return Running(args, logs.Path(), how).Wait();
}

}  // namespace cli
