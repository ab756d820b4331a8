// Scenarios of an extraction run a user can trust: the decompressor found
// beside a program that lives in any folder, and Stop! taking effect in a run
// that never waits for a decompressor, while the window goes on answering.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ExpectedFiles.h"
#include "H4rxWindow.h"
#include "Robot.h"
#include "Scenario.h"
#include "Workspace.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/TreeReader.h"

namespace {

// A folder name that the old folding of the program's path turned into a
// folder that does not exist. Built from Unicode, so that it is the same name
// in whatever ANSI code page the robot and h4rx run.
std::wstring OddFolderName(const std::string& kind) {
    if (kind == "en-dash") return L"Tools \u2013 h4rx";  // 0x96 in code page 1252
    if (kind == "pound") return L"\u00a3 h4rx";          // 0xA3 in code page 1252
    // "Programs" in Russian: its last letter, 0xFB in code page 1251, was folded to another.
    if (kind == "cyrillic") return L"\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b h4rx";
    if (kind == "long") return L"A folder whose name runs on well past forty-eight characters";
    throw robot::Failure("no such kind of folder: " + kind);
}

// The name in the ANSI code page that the robot and h4rx share.
std::string InAnsi(const std::wstring& name) {
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0,
                                         nullptr, &lost);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, ansi.data(), size, nullptr,
                        &lost);
    if (size == 0 || lost)
        throw robot::Failure("ANSI code page " + std::to_string(GetACP()) +
                             " cannot hold the folder name (run with LC_ALL=ru_RU.UTF-8 for "
                             "Cyrillic)");
    ansi.resize(static_cast<size_t>(size) - 1);
    return ansi;
}

void CopyInto(const std::string& from, const std::string& to) {
    if (!CopyFileA(robot::WindowsPath(from).c_str(), to.c_str(), FALSE))
        throw robot::Failure("cannot copy " + from + " to " + to);
}

// Small entries of a type that is decompressed, stored as gzip members.
std::vector<demo::Entry> CompressedEntries(int count) {
    std::vector<demo::Entry> entries;
    for (int i = 0; i < count; ++i) {
        demo::Entry e;
        e.name = "strings.menu.text_" + std::to_string(i) + ".h4d";
        for (int line = 0; line < 20; ++line) e.content += e.name + " line\r\n";
        e.stored = fixture::GzipMember(e.content, fixture::Compression::kSmallest);
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

// h4rx and gzip_win.exe copied together into a folder whose name the old
// folding got wrong: the run finds the decompressor, says nothing, and every
// entry comes out decompressed.
void ProgramInAnOddFolder(const Launch& launch, const Arguments& args) {
    // A stage for each kind: a name that one locale cannot spell must not be
    // left where a run in another locale empties the stage.
    const workspace::Stage stage = launch.MakeStage(args[0] + "\\" + args[2], args[1]);
    const std::string folder = stage.Root() + InAnsi(OddFolderName(args[2])) + "\\";
    if (!CreateDirectoryA(folder.c_str(), nullptr))
        throw robot::Failure("cannot make the folder " + folder);
    const std::string program = folder + "h4rx.exe";
    CopyInto(stage.Program(), program);
    CopyInto(args[1], folder + "gzip_win.exe");
    const std::vector<demo::Entry> entries = CompressedEntries(4);
    const std::string archive = stage.File("menus.h4r", ArchiveOf(entries));

    robot::Program h4rx = robot::Program::Start(program);
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    robot::TypeText(main.winZipPath, "");  // gzip_win.exe, whatever the registry names
    h4rx::OpenArchive(h4rx, main, archive);
    robot::Click(main.selectAll);
    const std::string out = stage.Folder("out");
    ExpectMessages(h4rx::Extract(h4rx, main, out), {}, "extracting with h4rx in " + folder);
    h4rx::ExpectIdle(main);
    workspace::ExpectTree(workspace::ReadTree(out), expected::Files(entries, true, true), out);
    std::printf("gzip_win.exe found beside %s\n", program.c_str());
    CloseWindow(h4rx, main);
}

// 600 rows that need no decompressor: the window answers a message from
// another program while the run goes on, Stop! ends the run after the row
// under way, and a later run starts afresh.
void StopWithoutDecompression(const Launch& launch, const Arguments& args) {
    const workspace::Stage stage = launch.MakeStage(args[0], args[1]);
    std::vector<demo::Entry> entries;
    const std::string payload(40'000, 'v');
    for (int i = 0; i < 600; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "bink.clips.clip_%03d.h4d", i);
        entries.push_back({name, payload, payload});
    }
    const std::string archive = stage.File("clips.h4r", ArchiveOf(entries));
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    h4rx::OpenArchive(h4rx, main, archive);
    robot::Click(main.selectAll);

    const std::string out = stage.Folder("out");
    h4rx::StartExtract(h4rx, main, out);
    ExpectMessages({robot::AnswerMessage(h4rx).text}, {kManyEntries}, "extracting 600 rows");
    robot::WaitUntil([&] { return fixture::CountFilesBelow(out) >= 5; }, "the first files",
                     robot::kDefaultLimit, &h4rx);
    // A window that handled no message during the run would answer only once
    // the run is over, with Stop! hidden again.
    robot::WaitForIdle(main.window);
    if (!robot::IsShown(main.stop))
        throw robot::Failure("the window answered only after the run was over");
    StopAndExpectFirstRows(h4rx, main, out, entries);

    // The rest, in a fresh run: the warning again, no other message, every file.
    h4rx::StartExtract(h4rx, main, out);
    ExpectMessages(h4rx::FinishRun(h4rx, main), {kManyEntries}, "extracting again after Stop!");
    workspace::ExpectTree(workspace::ReadTree(out), expected::Files(entries, true, true), out);
    CloseWindow(h4rx, main);
}
