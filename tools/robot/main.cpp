// h4rx_robot: runs one named scenario against the real h4rx.exe and exits 0
// when it holds, 1 with the reason when it does not (2 for a wrong command line).
//
//   h4rx_robot.exe [--attach] <scenario> <h4rx.exe> [arguments...]
//
// With --attach the robot drives an h4rx.exe already running from that path
// (for instance one started inside Wine's virtual desktop) instead of starting
// one. The extraction scenarios start a copy of their own instead, in a stage
// folder that they control.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "CliTwin.h"
#include "ExpectedFiles.h"
#include "H4rxWindow.h"
#include "Robot.h"
#include "Scenario.h"
#include "Workspace.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/TreeReader.h"

namespace {

using workspace::Stage;

constexpr char kNotH4R[] = "Unknown file format, not H4R!";
constexpr char kDamagedIndex[] =
    "The H4R index is damaged after the last listed entry!\rThe entries after it are not listed.";
constexpr char kNoGzip[] =
    "There is no GZIP_WIN.EXE in the program directory!\rFiles will be remain compressed!";
constexpr char kAboutBegins[] = "--- WARNING! ---\r";

void FailOnMessage(const robot::Program& program) {
    for (const robot::ShownMessage& m : robot::OpenMessages(program))
        throw robot::Failure(program.Name() + " shows the message \"" + OneLine(m.text) + "\"");
}

// Waits for a message box with exactly that text and presses its OK.
void AnswerExpected(const robot::Program& program, const std::string& text,
                    const std::string& when) {
    ExpectMessages({robot::AnswerMessage(program).text}, {text}, when);
}

void ExpectRows(const std::vector<std::string>& rows, const std::vector<std::string>& wanted) {
    for (size_t i = 0; i < std::min(rows.size(), wanted.size()); ++i)
        if (rows[i] != wanted[i])
            throw robot::Failure("row " + std::to_string(i) + " reads \"" + rows[i] +
                                 "\", expected \"" + wanted[i] + "\"");
    if (rows.size() != wanted.size())
        throw robot::Failure("the list shows " + std::to_string(rows.size()) + " rows, expected " +
                             std::to_string(wanted.size()));
}

// The rows the list should show: a file of rows, one a line, or just a count.
void CheckRows(const std::vector<std::string>& rows, const std::string& expected) {
    if (!expected.empty() && expected.find_first_not_of("0123456789") == std::string::npos) {
        if (rows.size() != std::stoul(expected))
            throw robot::Failure("the list shows " + std::to_string(rows.size()) + " rows, not " +
                                 expected);
        return;
    }
    std::ifstream in(expected, std::ios::binary);
    if (!in) throw robot::Failure("cannot read the expected rows from " + expected);
    std::vector<std::string> wanted;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        wanted.push_back(line);
    }
    ExpectRows(rows, wanted);
}

void ExpectSelected(HWND list, const std::vector<int>& wanted, const std::string& after) {
    const std::vector<int> selected = robot::SelectedRows(list);
    if (selected == wanted) return;
    std::string rows;
    for (int r : selected) rows += " " + std::to_string(r);
    throw robot::Failure("after " + after + ", rows" + rows + " are selected (" +
                         std::to_string(selected.size()) + "); expected " +
                         std::to_string(wanted.size()) + " other rows");
}

// The program answers a later command: About shows its text and goes.
void ExpectAbout(const robot::Program& h4rx, const h4rx::MainWindow& main) {
    robot::StartClick(main.about);
    const std::string text = robot::AnswerMessage(h4rx).text;
    if (text.rfind(kAboutBegins, 0) != 0)
        throw robot::Failure("About shows \"" + OneLine(text) + "\"");
}

// --- The demo archive and fixtures ----------------------------------------

// The demo's entries in list order, one per row.
std::vector<demo::Entry> DemoRows(const demo::Archive& archive) {
    std::vector<demo::Entry> rows;
    for (const demo::Entry& e : archive.entries)
        if (e.listed) rows.push_back(e);
    return rows;
}

std::vector<demo::Entry> Pick(const std::vector<demo::Entry>& rows, const std::vector<int>& at) {
    std::vector<demo::Entry> picked;
    for (int i : at) picked.push_back(rows[static_cast<size_t>(i)]);
    return picked;
}

// The rows whose names begin with one of the prefixes (case-sensitive).
std::vector<int> RowsBeginningWith(const std::vector<demo::Entry>& rows,
                                   std::initializer_list<const char*> prefixes) {
    std::vector<int> at;
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](const char* p) { return rows[i].name.starts_with(p); }))
            at.push_back(static_cast<int>(i));
    return at;
}

std::vector<int> AllRows(size_t count) {
    std::vector<int> at;
    for (size_t i = 0; i < count; ++i) at.push_back(static_cast<int>(i));
    return at;
}

// Small sound entries, each stored as a gzip member as the game stores them.
std::vector<demo::Entry> SoundEntries(int count) {
    std::vector<demo::Entry> entries;
    for (int i = 0; i < count; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "sound.many.track_%03d.h4d", i);
        demo::Entry e;
        e.name = name;
        for (int line = 0; line < 8; ++line) e.content += std::string(name) + " line\r\n";
        e.stored = fixture::GzipMember(e.content, fixture::Compression::kSmallest);
        entries.push_back(e);
    }
    return entries;
}

// The window of the stage's h4rx, its WinZip field emptied so that
// gzip_win.exe (when present) decompresses, whatever the registry names.
h4rx::MainWindow WindowWithoutWinZip(const robot::Program& h4rx) {
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    robot::TypeText(main.winZipPath, "");
    return main;
}

// A WinZip stand-in that takes its time: while h4rx waits for a decompressor
// longer than its 100 ms slice it handles the window's input, which a
// gzip_win.exe start under Wine (about 65 ms) never gives it. The program
// started inherits the robot's environment, and the stand-in h4rx's.
std::string SlowWinZip(const Stage& stage, const std::string& stub, int delayMs) {
    SetEnvironmentVariableA("WINZIP_STUB_DELAY_MS", std::to_string(delayMs).c_str());
    return stage.CopyProgram(stub, "winzip\\winzip32.exe");
}

// Keeps every WinZip stand-in started from now on at work, its output begun,
// until the robot lets go: "while WinZip runs" lasts as long as the robot
// needs, however slowly the machine moves.
class WinZipHold {
public:
    WinZipHold() {
        const std::string name = "h4rx-robot-winzip-hold-" + std::to_string(GetCurrentProcessId());
        release_ = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
        SetEnvironmentVariableA("WINZIP_STUB_HOLD", name.c_str());
    }
    ~WinZipHold() {
        LetGo();
        CloseHandle(release_);
    }
    WinZipHold(const WinZipHold&) = delete;
    WinZipHold& operator=(const WinZipHold&) = delete;
    void LetGo() {
        SetEnvironmentVariableA("WINZIP_STUB_HOLD", nullptr);
        SetEvent(release_);
    }

private:
    HANDLE release_;
};

// --- Scenarios -------------------------------------------------------------

// Opens the archive through the real dialog, checks the rows, closes the window.
void OpenAndList(const Launch& launch, const Arguments& args) {
    robot::Program h4rx = launch.Start();
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    h4rx::OpenArchive(h4rx, main, args[0]);
    FailOnMessage(h4rx);
    const std::vector<std::string> rows = robot::ListRows(main.list);
    CheckRows(rows, args[1]);
    std::printf("listed %zu rows as expected\n", rows.size());
    CloseWindow(h4rx, main);
}

// Leaves the window as the README's picture shows it: an archive listed, a
// few rows selected by hand, a type picked. The caller photographs and ends it.
void ScreenshotPose(const Launch& launch, const Arguments& args) {
    robot::Program h4rx = launch.Start();
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    h4rx::OpenArchive(h4rx, main, args[0]);
    FailOnMessage(h4rx);
    robot::SelectRows(main.list, {0, 1, 2, 3, 7});
    robot::PickComboItem(main.types, "BIK,bink");
    robot::WaitForIdle(main.window);
    robot::WaitForPaint(main.window);
    RECT r{};
    GetWindowRect(main.window, &r);
    // The window's outer rectangle, as ImageMagick's -crop geometry.
    std::printf("ready %ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    h4rx.Detach();
}

void Close(const Launch& launch, const Arguments&) {
    robot::Program h4rx = launch.Start();
    CloseWindow(h4rx, h4rx::WaitForMainWindow(h4rx));
}

// A user's journey through the demo: the rows it lists, two types picked and
// selected, rows of the other kinds of storage picked by hand, extracted with
// the default options and decompressed by gzip_win.exe.
void ExtractByType(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const demo::Archive archive = demo::BuildDemoArchive();
    const std::vector<demo::Entry> rows = DemoRows(archive);
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    h4rx::OpenArchive(h4rx, main, args[2]);
    FailOnMessage(h4rx);
    ExpectRows(robot::ListRows(main.list), demo::ExpectedRows(archive));

    // Select these files takes the names that begin with the type's name.
    robot::PickComboItem(main.types, "MP3,sound");
    robot::Click(main.selectType);
    ExpectSelected(main.list, RowsBeginningWith(rows, {"sound."}),
                   "Select these files with MP3,sound");
    // A second type adds to the selection.
    robot::PickComboItem(main.types, "H4C,game_maps");
    robot::Click(main.selectType);
    ExpectSelected(main.list, RowsBeginningWith(rows, {"sound.", "game_maps."}),
                   "Select these files with H4C,game_maps as well");
    // By hand: video, a type written with a capital, and the largest bitmap.
    robot::SelectRows(main.list, RowsBeginningWith(rows, {"bink.", "Bink.", "Strings.",
                                                          "bitmap_raw.interface.main_menu."}));
    const std::vector<int> selected = RowsBeginningWith(
        rows,
        {"sound.", "game_maps.", "bink.", "Bink.", "Strings.", "bitmap_raw.interface.main_menu."});
    ExpectSelected(main.list, selected, "selecting rows by hand");

    const std::string out = stage.Folder("out");
    ExpectMessages(h4rx::Extract(h4rx, main, out), {}, "extracting the chosen types");
    h4rx::ExpectIdle(main);
    workspace::ExpectTree(workspace::ReadTree(out),
                          expected::Files(Pick(rows, selected), true, true), out);
    ExpectSelected(main.list, selected, "the run");
    std::printf("extracted %zu entries as expected\n", selected.size());
    CloseWindow(h4rx, main);
}

// Select All over the demo: every entry extracted and decompressed, byte for byte.
void ExtractAll(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const demo::Archive archive = demo::BuildDemoArchive();
    const std::vector<demo::Entry> rows = DemoRows(archive);
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    h4rx::OpenArchive(h4rx, main, args[2]);
    FailOnMessage(h4rx);
    ExpectRows(robot::ListRows(main.list), demo::ExpectedRows(archive));
    robot::Click(main.selectAll);
    ExpectSelected(main.list, AllRows(rows.size()), "Select All");

    const std::string out = stage.Folder("out");
    ExpectMessages(h4rx::Extract(h4rx, main, out), {}, "extracting every entry");
    h4rx::ExpectIdle(main);
    workspace::ExpectTree(workspace::ReadTree(out), expected::Files(rows, true, true), out);
    std::printf("extracted all %zu entries as expected\n", rows.size());
    CloseWindow(h4rx, main);
}

// A file that is no archive, opened after the demo: the message, and the
// demo's rows, selection and archive stay for the next extraction.
void NotAnArchiveAfterTheDemo(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const demo::Archive archive = demo::BuildDemoArchive();
    const std::vector<demo::Entry> rows = DemoRows(archive);
    const std::string text = stage.File("notes.txt", "Heroes4 notes: not an archive at all.\r\n");
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    h4rx::OpenArchive(h4rx, main, args[2]);
    FailOnMessage(h4rx);
    // The first rows hold one entry of each kind the demo has.
    const std::vector<int> selected = AllRows(12);
    robot::SelectRows(main.list, selected);

    robot::StartClick(main.open);
    robot::AnswerFileDialog(robot::WaitForFileDialog(h4rx), robot::WindowsPath(text));
    AnswerExpected(h4rx, kNotH4R, "opening a text file");
    robot::WaitForIdle(main.window);
    FailOnMessage(h4rx);
    ExpectRows(robot::ListRows(main.list), demo::ExpectedRows(archive));
    ExpectSelected(main.list, selected, "the text file was refused");

    const std::string out = stage.Folder("out");
    ExpectMessages(h4rx::Extract(h4rx, main, out), {}, "extracting after the text file");
    workspace::ExpectTree(workspace::ReadTree(out),
                          expected::Files(Pick(rows, selected), true, true), out);
    CloseWindow(h4rx, main);
}

// More than 500 rows: the warning, then Stop! while a decompressor runs; the
// window is idle again, and a second run starts afresh and completes.
void ManyThenStop(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const std::vector<demo::Entry> entries = SoundEntries(600);
    const std::string archive = stage.File("many.h4r", ArchiveOf(entries));
    const std::string winZip = SlowWinZip(stage, args[2], 150);
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    robot::TypeText(main.winZipPath, winZip);
    h4rx::OpenArchive(h4rx, main, archive);
    FailOnMessage(h4rx);
    robot::Click(main.selectAll);

    const std::string out = stage.Folder("out");
    h4rx::StartExtract(h4rx, main, out);
    AnswerExpected(h4rx, kManyEntries, "extracting 600 rows");
    robot::WaitUntil([&] { return fixture::CountFilesBelow(out) >= 3; }, "the first files",
                     robot::kDefaultLimit, &h4rx);
    // Taken while the program waits for the decompressor of the current row.
    const std::vector<int> done = AllRows(StopAndExpectFirstRows(h4rx, main, out, entries));

    // A fresh run: three rows not reached before, with no message.
    robot::Click(main.unselectAll);
    const std::vector<int> last = {597, 598, 599};
    robot::SelectRows(main.list, last);
    ExpectMessages(h4rx::Extract(h4rx, main, out), {}, "extracting three rows after Stop!");
    h4rx::ExpectIdle(main);
    std::vector<int> all = done;
    all.insert(all.end(), last.begin(), last.end());
    workspace::ExpectTree(workspace::ReadTree(out), expected::Files(Pick(entries, all), true, true),
                          out);
    CloseWindow(h4rx, main);
}

// No gzip_win.exe beside the program: one message, and every entry written
// under its plain name with the bytes the archive stores.
void NoGzipBesideTheProgram(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], "");
    const demo::Archive archive = demo::BuildDemoArchive();
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    h4rx::OpenArchive(h4rx, main, args[1]);
    FailOnMessage(h4rx);
    robot::Click(main.selectAll);
    if (!robot::IsChecked(main.gzip))
        throw robot::Failure("Extract files with GZIP is not checked");

    const std::string out = stage.Folder("out");
    ExpectMessages(h4rx::Extract(h4rx, main, out), {kNoGzip}, "extracting without gzip_win.exe");
    h4rx::ExpectIdle(main);
    workspace::ExpectTree(workspace::ReadTree(out), expected::Files(DemoRows(archive), true, false),
                          out);
    CloseWindow(h4rx, main);
}

// The demo cut in the middle of its index: the message, the rows before the
// damage, and a program that goes on answering.
void DamagedIndex(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const demo::Archive archive = demo::BuildDemoArchive();
    const size_t indexEnd = archive.entries.back().recordEnd;
    const size_t cut = (12 + indexEnd) / 2;
    std::vector<std::string> before;
    const std::vector<std::string> all = demo::ExpectedRows(archive);
    for (size_t i = 0, row = 0; i < archive.entries.size(); ++i) {
        if (!archive.entries[i].listed) continue;
        if (archive.entries[i].recordEnd <= cut) before.push_back(all[row]);
        ++row;
    }
    const std::string damaged = stage.File("damaged.h4r", archive.bytes.substr(0, cut));
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    robot::StartClick(main.open);
    robot::AnswerFileDialog(robot::WaitForFileDialog(h4rx), robot::WindowsPath(damaged));
    AnswerExpected(h4rx, kDamagedIndex, "opening the demo cut inside its index");
    robot::WaitForIdle(main.window);
    ExpectRows(robot::ListRows(main.list), before);
    std::printf("listed the %zu rows before the damage\n", before.size());
    ExpectAbout(h4rx, main);
    CloseWindow(h4rx, main);
}

// Names that would climb out of the chosen folder or name devices and
// streams, in the folder and the flat layout: nothing is written outside the
// folder, the plain entry is written, the program goes on answering.
void HostileNames(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    fixture::Archive hostile;
    for (const char* name : {"..\\..\\evil.h4d", "bink...\\..\\evil", "sound.C:\\evil.h4d",
                             "bink.x:stream.h4d", "bink.CON.h4d", "bink./etc.h4d", "bink.ok.h4d"})
        hostile.AddEntry(name, std::string("payload of ") + name);
    const std::string archive = stage.File("hostile.h4r", hostile.Bytes());
    // Two levels down, so that a name that climbs twice lands in the stage.
    const std::string out = stage.Folder("runs\\out");
    auto look = [&] {
        return std::vector<workspace::Snapshot>{workspace::TakeSnapshot(stage.Root(), true, out),
                                                workspace::TakeSnapshot(stage.Root() + "..", false),
                                                workspace::TakeSnapshot("C:\\", false)};
    };
    const std::vector<workspace::Snapshot> before = look();

    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = WindowWithoutWinZip(h4rx);
    h4rx::OpenArchive(h4rx, main, archive);
    FailOnMessage(h4rx);
    CheckRows(robot::ListRows(main.list), std::to_string(hostile.records.size()));
    for (const bool folders : {true, false}) {
        const std::string layout = folders ? "the folder layout" : "the flat layout";
        if (robot::IsChecked(main.createFolders) != folders) robot::Click(main.createFolders);
        robot::Click(main.selectAll);
        // Drives, streams and devices (and in the flat layout ".." and names
        // ending in ".") are refused, and the run says how many.
        const std::vector<std::string> shown = h4rx::Extract(h4rx, main, out);
        const std::string refused = folders ? "3" : "5";
        if (shown.size() != 1 ||
            shown[0].rfind(refused + " selected entries were not written!\r", 0) != 0)
            throw robot::Failure("extracting in " + layout + ", the messages were " +
                                 Listed(shown) + "; expected one about " + refused +
                                 " entries not written");
        const std::vector<workspace::Snapshot> after = look();
        const char* const places[] = {"the stage", "the stage's parent", "C:\\"};
        for (size_t i = 0; i < before.size(); ++i)
            workspace::ExpectUnchanged(before[i], after[i], places[i]);
        const std::string plain = out + (folders ? "bink\\ok.bik" : "bink.ok.bik");
        if (fixture::ReadFileBytes(plain) != "payload of bink.ok.h4d")
            throw robot::Failure(plain + " does not hold its entry in " + layout);
    }
    ExpectAbout(h4rx, main);
    CloseWindow(h4rx, main);
}

// Closing the window while a decompressor is awaited: the program ends after
// that row, with exit code 0, starts no further decompressor, and leaves the
// compressed file that the decompressor may still be reading.
void CloseDuringWait(const Launch& launch, const Arguments& args) {
    const Stage stage = launch.MakeStage(args[0], args[1]);
    const std::string archive = stage.File("three.h4r", ArchiveOf(SoundEntries(3)));
    const std::string winZip = stage.CopyProgram(args[2], "winzip\\winzip32.exe");
    WinZipHold hold;
    const std::string log = stage.Root() + "winzip\\winzip_stub.log";
    robot::Program h4rx = robot::Program::Start(stage.Program());
    const h4rx::MainWindow main = h4rx::WaitForMainWindow(h4rx);
    robot::TypeText(main.winZipPath, winZip);
    h4rx::OpenArchive(h4rx, main, archive);
    FailOnMessage(h4rx);
    robot::Click(main.selectAll);
    const std::string out = stage.Folder("out");
    h4rx::StartExtract(h4rx, main, out);
    const auto starts = [&] {
        std::ifstream in(log);
        size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    };
    robot::WaitUntil([&] { return starts() == 1; }, "the first decompressor", robot::kDefaultLimit,
                     &h4rx);
    CloseWindow(h4rx, main);
    if (starts() != 1)
        throw robot::Failure(std::to_string(starts()) + " decompressors were started, not 1");
    // WinZip had not ended when h4rx did: the compressed file it reads stays.
    const std::string gz = out + "sound\\many\\track_000.mp3.gz";
    if (GetFileAttributesA(gz.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw robot::Failure(gz + " was erased while WinZip was still at work");
    // Let go, WinZip ends its work before the stage is made afresh again.
    const robot::Program stub = robot::Program::Attach(winZip);
    hold.LetGo();
    stub.WaitForExit();
}

struct Scenario {
    const char* name;
    const char* usage;  // the arguments after the h4rx.exe path
    size_t argumentCount;
    void (*run)(const Launch&, const Arguments&);
};

const Scenario kScenarios[] = {
    {"open-and-list", "<archive> <expected rows file | row count>", 2, OpenAndList},
    {"screenshot-pose", "<archive>", 1, ScreenshotPose},
    {"close", "", 0, Close},
    {"extract-by-type", "<stage folder> <gzip_win.exe> <demo archive>", 3, ExtractByType},
    {"extract-all", "<stage folder> <gzip_win.exe> <demo archive>", 3, ExtractAll},
    {"not-an-archive", "<stage folder> <gzip_win.exe> <demo archive>", 3, NotAnArchiveAfterTheDemo},
    {"many-then-stop", "<stage folder> <gzip_win.exe> <winzip_stub.exe>", 3, ManyThenStop},
    {"no-gzip", "<stage folder> <demo archive>", 2, NoGzipBesideTheProgram},
    {"damaged-index", "<stage folder> <gzip_win.exe>", 2, DamagedIndex},
    {"hostile-names", "<stage folder> <gzip_win.exe>", 2, HostileNames},
    {"close-during-wait", "<stage folder> <gzip_win.exe> <winzip_stub.exe>", 3, CloseDuringWait},
    {"extract-with-each-option", "<stage folder> <gzip_win.exe> <archive>", 3,
     [](const Launch& l, const Arguments& a) { ExtractWithEachOption(l.program, a); }},
    {"program-folder", "<stage folder> <gzip_win.exe> <en-dash|pound|cyrillic|long>", 3,
     ProgramInAnOddFolder},
    {"stop-without-gzip", "<stage folder> <gzip_win.exe>", 2, StopWithoutDecompression},
};

int Usage() {
    std::fprintf(stderr, "usage: h4rx_robot.exe [--attach] <scenario> <h4rx.exe> [arguments...]\n");
    for (const Scenario& s : kScenarios)
        std::fprintf(stderr, "  %s <h4rx.exe> %s\n", s.name, s.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args(argv + 1, argv + argc);
    const bool attach = !args.empty() && args[0] == "--attach";
    if (attach) args.erase(args.begin());
    if (args.size() < 2) return Usage();
    const Scenario* scenario = nullptr;
    for (const Scenario& s : kScenarios)
        if (args[0] == s.name) scenario = &s;
    if (!scenario || args.size() != 2 + scenario->argumentCount) return Usage();

    std::setvbuf(stdout, nullptr, _IONBF, 0);  // "ready" must reach a waiting script at once
    try {
        scenario->run(Launch{args[1], attach}, Arguments(args.begin() + 2, args.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "h4rx_robot %s: FAILED: %s\n", scenario->name, e.what());
        return 1;
    }
    std::printf("h4rx_robot %s: passed\n", scenario->name);
    return 0;
}
