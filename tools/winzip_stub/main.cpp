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

// Tests that need a decompressor still running (Stop!, closing the window)
// set WINZIP_STUB_DELAY_MS; the stub then takes that long to extract, with
// its output already begun, as a slow WinZip has it half written.
DWORD AskedDelayMs() {
    char value[32] = "";
    if (GetEnvironmentVariableA("WINZIP_STUB_DELAY_MS", value, sizeof value) == 0) return 0;
    return static_cast<DWORD>(std::strtoul(value, nullptr, 10));
}

void BeginOutput(const std::string& target) {
    const ScopedHandle file(CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    if (const DWORD delay = AskedDelayMs()) {
        BeginOutput(target);
        Sleep(delay);
    }
    // WinZip leaves the archive in place; h4rx erases it afterwards.
    return DecompressGzipFile(source, target);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const char* commandLine = GetCommandLineA();
    AppendToLog(commandLine);
    return static_cast<int>(Run(commandLine));
}
