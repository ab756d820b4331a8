#include "extract/RunAndWait.h"

#include <windows.h>

#include <shellapi.h>

#include "files/ScopedHandle.h"

namespace {

constexpr DWORD kWaitSliceMs = 100;

}  // namespace

#ifndef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "the launch request of the 32-bit program");
#endif

WaitEnd RunAndWait(const std::string& programPath, const std::string& parameters,
                   const WaitHost& host) {
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    // Only this flag: the process handle comes back, and the system still
    // reports a program that cannot be started.
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.hwnd = host.owner;
    request.lpFile = programPath.c_str();
    request.lpParameters = parameters.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&request)) return WaitEnd::NotStarted;

    const ScopedHandle process(request.hProcess);  // released once the wait is over
    // Wait in slices, handling the window's messages in between, so that the
    // user can press Stop! or close the window.
    for (;;) {
        switch (WaitForSingleObject(process.Get(), kWaitSliceMs)) {
            case WAIT_OBJECT_0:
                return WaitEnd::Ended;
            case WAIT_TIMEOUT:
                if (host.handlePendingMessages) host.handlePendingMessages();
                if (host.ending && host.ending()) return WaitEnd::GivenUp;
                break;
            default:
                // No process handle came back, or the wait failed: whether the
                // program still writes is unknown.
                return WaitEnd::GivenUp;
        }
    }
}
