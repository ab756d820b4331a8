#include "CliTwin.h"

#include <cstdio>
#include <string>

#include "H4rxWindow.h"
#include "Robot.h"
#include "Workspace.h"

namespace {

struct OptionSet {
    const char* folder;  // named after the command line's option
    bool createFolders;
    bool extensions;
    bool gzip;
};

constexpr OptionSet kOptionSets[] = {
    {"defaults", true, true, true},
    {"flat", false, true, true},
    {"no-extensions", true, false, true},
    {"no-gunzip", true, true, false},
};

void SetCheckBox(HWND box, bool checked) {
    if (robot::IsChecked(box) != checked) robot::Click(box);
    if (robot::IsChecked(box) != checked) throw robot::Failure("a check box does not change");
}

// The count of "3 selected entries were not written!" and the targets, one
// a line; -1 for any other message.
long NotWrittenCount(const std::string& message) {
    const std::string first = message.substr(0, message.find('\r'));
    const size_t digits = first.find_first_not_of("0123456789,");
    if (digits == 0 || digits == std::string::npos) return -1;
    const std::string rest = first.substr(digits);
    if (rest != " selected entry was not written!" && rest != " selected entries were not written!")
        return -1;
    std::string count;
    for (const char c : first.substr(0, digits))
        if (c != ',') count += c;
    return std::stol(count);
}

}  // namespace

void ExtractWithEachOption(const std::string& h4rx, const std::vector<std::string>& args) {
    const workspace::Stage stage(args[0], h4rx, args[1]);
    robot::Program program = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(program);
    robot::TypeText(main.winZipPath, "");  // gzip_win.exe decompresses, whatever the registry says
    h4rx::OpenArchive(program, main, args[2]);
    robot::Click(main.selectAll);
    SetCheckBox(main.overwrite, false);
    for (const OptionSet& set : kOptionSets) {
        SetCheckBox(main.createFolders, set.createFolders);
        SetCheckBox(main.extensions, set.extensions);
        SetCheckBox(main.gzip, set.gzip);
        const std::string out = stage.Folder(std::string("window\\") + set.folder);
        long notWritten = 0;
        for (const std::string& message : h4rx::Extract(program, main, out)) {
            // Entries with hostile names are not written, and the window says
            // so; the command line reports them too, and both the trees and
            // the counts are compared.
            notWritten = NotWrittenCount(message);
            if (notWritten >= 0) continue;
            throw robot::Failure(std::string("extracting with ") + set.folder +
                                 ", the window shows \"" + message + "\"");
        }
        h4rx::ExpectIdle(main);
        std::printf("extracted with %s into %s\n", set.folder, out.c_str());
        std::printf("not written with %s: %ld\n", set.folder, notWritten);
    }
    const DWORD exitCode = robot::CloseAndWait(program, main.window);
    if (exitCode != 0)
        throw robot::Failure("h4rx ended with exit code " + std::to_string(exitCode));
}
