// gzip_win.exe: given -dfq "<path>.gz", replaces the file by its decompressed
// content under the name less ".gz", as h4rx asks for each compressed entry.
#include <windows.h>

#include "gzip/CommandLine.h"
#include "gzip/GzName.h"
#include "gzip/GzipFile.h"

namespace {

GzipOutcome Run(const char* commandLine) {
    const auto parameters = SplitParameters(commandLine);
    if (!parameters || parameters->size() != 2 || (*parameters)[0] != "-dfq")
        return GzipOutcome::BadParameters;
    const std::string& source = (*parameters)[1];
    const auto target = PlainNameOf(source);
    if (!target) return GzipOutcome::BadParameters;
    const GzipOutcome outcome = DecompressGzipFile(source, *target);
    if (outcome != GzipOutcome::Decompressed) return outcome;
    return DeleteFileA(source.c_str()) ? outcome : GzipOutcome::SourceKept;
}

}  // namespace

// A GUI-subsystem program, so that no console window flashes up for each
// entry; it shows nothing and reports only through its exit code.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return static_cast<int>(Run(GetCommandLineA()));
}
