#include "WinZipHold.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "WindowTest.h"

namespace {

constexpr char kHoldVariable[] = "WINZIP_STUB_HOLD";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The processes that run the program at path now, as handles to wait on.
std::vector<HANDLE> ProcessesOf(const std::string& path) {
    std::vector<HANDLE> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                           entry.th32ProcessID);
        if (!process) continue;
        char image[MAX_PATH * 2] = "";
        DWORD size = sizeof image;
        if (QueryFullProcessImageNameA(process, 0, image, &size) && Lower(image) == Lower(path))
            found.push_back(process);
        else
            CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

WinZipHold::WinZipHold() {
    static int count = 0;
    const std::string name = "h4rx-test-winzip-hold-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++count);
    release_ = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    SetEnvironmentVariableA(kHoldVariable, name.c_str());
}

WinZipHold::~WinZipHold() {
    LetGo();
    CloseHandle(release_);
}

void WinZipHold::LetGo() {
    SetEnvironmentVariableA(kHoldVariable, nullptr);
    SetEvent(release_);
}

bool WaitUntilProgramEnds(const std::string& path) {
    bool ended = true;
    for (const HANDLE process : ProcessesOf(path)) {
        ended = WaitForSingleObject(process, kHangLimitMs) == WAIT_OBJECT_0 && ended;
        CloseHandle(process);
    }
    return ended;
}
