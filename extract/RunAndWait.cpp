#include "extract/RunAndWait.h"

#include <windows.h>

#include <shellapi.h>

#include "toolkit/Application.h"

namespace {

constexpr DWORD kWaitSliceMs = 100;

// The process handle, closed once the wait is over.
class ProcessHandle {
public:
    explicit ProcessHandle(HANDLE h) : h_(h) {}
    ~ProcessHandle() {
        if (h_) CloseHandle(h_);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE Get() const { return h_; }

private:
    HANDLE h_;
};

}  // namespace

#ifndef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "the launch request of the 32-bit program");
#endif

WaitEnd RunAndWait(const std::string& programPath, const std::string& parameters) {
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    // Only this flag: the process handle comes back, and the system still
    // reports a program that cannot be started.
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.hwnd = Application.Handle();
    request.lpFile = programPath.c_str();
    request.lpParameters = parameters.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&request)) return WaitEnd::NotStarted;

    const ProcessHandle process(request.hProcess);
    // Wait in slices, handling the window's messages in between, so that the
    // user can press Stop! or close the window.
    for (;;) {
        switch (WaitForSingleObject(process.Get(), kWaitSliceMs)) {
            case WAIT_OBJECT_0:
                return WaitEnd::Ended;
            case WAIT_TIMEOUT:
                Application.ProcessMessages();
                if (Application.Terminated()) return WaitEnd::GivenUp;
                break;
            default:
                // No process handle came back, or the wait failed: whether the
                // program still writes is unknown.
                return WaitEnd::GivenUp;
        }
    }
}
