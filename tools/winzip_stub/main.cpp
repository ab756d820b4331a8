// winzip_stub.exe: a stand-in for WinZip in tests. Given -min -e -o "<gz>" "<folder>"
// it logs its command line beside itself and extracts the file into the folder.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "files/ScopedHandle.h"
#include "gzip/CommandLine.h"
#include "gzip/GzName.h"
#include "gzip/GzipFile.h"

namespace {

constexpr char kLogName[] = "winzip_stub.log";

// One line per start, the command line exactly as received, so a test can
// compare it with the parameter text it passed.
void AppendToLog(const char* commandLine) {
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    std::string log(program, length);
    log = log.substr(0, log.find_last_of("\\/") + 1) + kLogName;
    const ScopedHandle file(CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return;
    const std::string line = std::string(commandLine) + "\r\n";
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// A slow WinZip, for the robot's runs that must outlast the program's wait
// slice: WINZIP_STUB_DELAY_MS makes the stub take that long to extract.
DWORD AskedDelayMs() {
    char value[32] = "";
    if (GetEnvironmentVariableA("WINZIP_STUB_DELAY_MS", value, sizeof value) == 0) return 0;
    return static_cast<DWORD>(std::strtoul(value, nullptr, 10));
}

// Tests that need a decompressor still running (Stop!, closing the window)
// name an event in WINZIP_STUB_HOLD: the stub then begins its output, as a
// slow WinZip has it half written, and goes on only once the test sets the
// event. Waiting on the test instead of sleeping a fixed time keeps the stub
// running however slowly the test's side moves. The limit is only reached
// when the test died without letting go: the stub then ends its work, so it
// does not hold the test run's output open for ever.
constexpr DWORD kHoldLimitMs = 120'000;

std::string AskedHold() {
    char name[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA("WINZIP_STUB_HOLD", name, sizeof name);
    return length > 0 && length < sizeof name ? name : "";
}

void BeginOutput(const std::string& target) {
    const ScopedHandle file(CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void WaitWhileHeld(const std::string& holdName) {
    const ScopedHandle release(OpenEventA(SYNCHRONIZE, FALSE, holdName.c_str()));
    if (release.Get()) WaitForSingleObject(release.Get(), kHoldLimitMs);
}

GzipOutcome Run(const char* commandLine) {
    const auto parameters = SplitParameters(commandLine);
    if (!parameters || parameters->size() != 5 || (*parameters)[0] != "-min" ||
        (*parameters)[1] != "-e" || (*parameters)[2] != "-o")
        return GzipOutcome::BadParameters;
    const std::string& source = (*parameters)[3];
    std::string folder = (*parameters)[4];
    const auto name = PlainNameOf(source);
    if (!name || folder.empty()) return GzipOutcome::BadParameters;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    const std::string target = folder + FileNameOf(*name);
    const std::string hold = AskedHold();
    const DWORD delay = AskedDelayMs();
    if (!hold.empty() || delay > 0) BeginOutput(target);
    if (!hold.empty()) WaitWhileHeld(hold);
    if (delay > 0) Sleep(delay);
    // WinZip leaves the archive in place; h4rx erases it afterwards.
    return DecompressGzipFile(source, target);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const char* commandLine = GetCommandLineA();
    AppendToLog(commandLine);
    return static_cast<int>(Run(commandLine));
}
