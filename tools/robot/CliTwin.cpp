#include "CliTwin.h"

#include <cstdio>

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
        for (const std::string& message : h4rx::Extract(program, main, out)) {
            // The entries the window refuses (drives, streams, devices, names
            // that collide) it reports after the run; the command line refuses
            // the same ones, which the comparison of the trees shows.
            if (message.find(" not written!") != std::string::npos) continue;
            throw robot::Failure(std::string("extracting with ") + set.folder +
                                 ", the window shows \"" + message + "\"");
        }
        h4rx::ExpectIdle(main);
        std::printf("extracted with %s into %s\n", set.folder, out.c_str());
    }
    const DWORD exitCode = robot::CloseAndWait(program, main.window);
    if (exitCode != 0)
        throw robot::Failure("h4rx ended with exit code " + std::to_string(exitCode));
}
