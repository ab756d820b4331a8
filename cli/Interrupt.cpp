#include "cli/Interrupt.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The signal that arrived (on Windows 1), or 0.
volatile std::sig_atomic_t Requested = 0;

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            Requested = 1;
            return TRUE;  // the program ends by itself once its files are in order
        case CTRL_CLOSE_EVENT:
            // The console window is closing, the HUP of Windows: the system
            // ends the process as soon as this returns, so it waits here
            // while the program cleans up and exits (or the system's few
            // seconds run out).
            Requested = 1;
            Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}
#else
constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signal) {
    Requested = signal;
}
#endif

}  // namespace

void CatchInterrupts() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCaught) sigaction(signal, &action, nullptr);
#endif
}

bool InterruptRequested() {
    return Requested != 0;
}

void StopIfInterrupted() {
    if (Requested) throw Interruption{};
}

int EndInterrupted() {
#ifndef _WIN32
    const int signal = Requested;
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;  // should the signal not end the program after all
    }
#endif
    return kInterruptedExit;
}
