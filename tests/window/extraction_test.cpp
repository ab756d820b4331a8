// The extraction run through the live window: names and folders, the
// extension and existence rules, the decompressors and their command lines,
// the warnings, Stop!, and the run's failures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "WinZipHold.h"
#include "WindowTest.h"
#include "app/Extraction.h"
#include "archive/RowText.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/SampleContent.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TreeReader.h"
#include "testsupport/WindowsPaths.h"

namespace {

namespace fs = std::filesystem;
using fixture::GzipMember;
using fixture::Noise;
using fixture::SampleContent;

// One entry of a test archive: what the archive stores, and what the user
// should find after a run with the decompressor.
struct Entry {
    std::string name;
    std::string content;  // the original bytes
    std::string stored;   // as packed
};

Entry Compressed(const std::string& name, const std::string& content) {
    return {name, content, GzipMember(content)};
}

Entry Raw(const std::string& name, const std::string& content) {
    return {name, content, content};
}
// game_maps and bitmap_raw entries begin with 16 bytes that are not extracted.
Entry WithHeader(const Entry& e) {
    return {e.name, e.content, std::string(16, 'H') + e.stored};
}

std::string Read(const fs::path& path) {
    return fixture::ReadFileBytes(path.string());
}

class ExtractionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fs::create_directories(program.Path());
        UseGzip(true);
    }
    // The program's folder holds gzip_win.exe, or does not.
    void UseGzip(bool present) {
        const fs::path gzip = fs::path(program.Path()) / "gzip_win.exe";
        std::error_code ec;
        fs::remove(gzip, ec);
        if (present) fs::copy_file(H4RX_GZIP_WIN, gzip);
        ProgramFolder = program.Path();
    }
    // A stand-in that logs its command line, in place of a decompressor.
    std::string StubAt(const std::string& path) {
        fs::copy_file(H4RX_WINZIP_STUB, path, fs::copy_options::overwrite_existing);
        return path;
    }
    std::vector<std::string> StubLog(const std::string& stubPath) {
        std::ifstream log(fs::path(stubPath).parent_path() / "winzip_stub.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    void OpenEntries(const std::vector<Entry>& entries) {
        fixture::Archive a;
        for (const Entry& e : entries) a.AddEntry(e.name, e.stored);
        OpenArchive(a);
    }
    void OpenArchive(const fixture::Archive& a) {
        archive = input.File("test.h4r");
        fixture::WriteFileBytes(archive, a.Bytes());
        OpenThroughButton(archive);
    }
    void SelectAll() { Click(form->Button8); }
    // Extract into the output folder, answering every message box with OK.
    std::vector<std::string> Extract() {
        DialogWatcher watcher;
        RunExtract();
        return watcher.Texts();
    }
    void RunExtract() {
        TFileDialog::Hook = [this](TFileDialog& dialog) {
            dialog.FileName = destination + "Extract.files.to.this.directory";
            return true;
        };
        Click(form->Button3);
        TFileDialog::Hook = nullptr;
    }
    fs::path Out(const std::string& relative) const { return fs::path(destination) / relative; }
    // Every file below the output folder, as relative paths with "/".
    std::vector<std::string> OutFiles() const { return fixture::FilesBelow(destination); }
    void ExpectIdle() {
        EXPECT_FALSE(form->Gauge1->Visible());
        EXPECT_FALSE(form->Button4->Visible());
        EXPECT_TRUE(IsWindowEnabled(form->Button3->Handle()));
        EXPECT_TRUE(IsWindowEnabled(form->ListBox1->Handle()));
        EXPECT_TRUE(IsWindowEnabled(form->Button1->Handle()));
    }

    TempFolder input;
    TempFolder out{"out"};
    TempFolder program{"program"};
    std::string destination = out.Path();  // the folder the dialog is given
    std::string archive;
};

const std::string kTheme = SampleContent(3000);
const std::string kMenu = SampleContent(700);
const std::string kMap = SampleContent(900);
const std::string kIntro = SampleContent(1500);

std::vector<Entry> WorkedExamples() {
    return {Compressed("sound.music.theme.h4d", kTheme), Raw("bink.intro.h4d", kIntro),
            WithHeader(Raw("game_maps.level1.h4d", kMap)), Compressed("Strings.menu.h4d", kMenu)};
}

}  // namespace

TEST_F(ExtractionTest, WorkedExamplesWithTheDefaults) {
    OpenEntries(WorkedExamples());
    SelectAll();
    EXPECT_TRUE(Extract().empty());  // no message marks the end of a run
    EXPECT_EQ(OutFiles(),
              (std::vector<std::string>{"Strings/menu.Strings", "bink/intro.bik",
                                        "game_maps/level1.h4c", "sound/music/theme.mp3"}));
    EXPECT_EQ(Read(Out("sound/music/theme.mp3")), kTheme);
    EXPECT_EQ(Read(Out("bink/intro.bik")), kIntro);
    EXPECT_EQ(Read(Out("game_maps/level1.h4c")), kMap);
    EXPECT_EQ(Read(Out("Strings/menu.Strings")), kMenu);
    EXPECT_EQ(DestinationFolder, out.Path());
    EXPECT_EQ(form->Gauge1->Progress(), 1000);
    ExpectIdle();
    EXPECT_EQ(form->ListBox1->SelCount(), 4);  // the run leaves the selection alone
}

TEST_F(ExtractionTest, WorkedExamplesFlatAndWithoutExtensions) {
    OpenEntries({Compressed("sound.music.theme.h4d", kTheme)});
    SelectAll();
    Click(form->CheckBox1);  // flat
    Extract();
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"sound.music.theme.mp3"});
    EXPECT_EQ(Read(Out("sound.music.theme.mp3")), kTheme);

    Click(form->CheckBox1);
    Click(form->CheckBox2);  // no extensions: the compressed bytes under the packed name
    Extract();
    EXPECT_EQ(Read(Out("sound/music/theme.h4d")), GzipMember(kTheme));
    EXPECT_FALSE(fs::exists(Out("sound/music/theme.h4d.gz")));
}

TEST_F(ExtractionTest, TypesCompareAfterFoldingAndExtensionsKeepTheirCase) {
    const std::string raw = SampleContent(400);
    OpenEntries({Raw("Bink.movie.h4d", raw), Compressed("SOUND.a.h4d", kMenu),
                 WithHeader(Compressed("BitMap_Raw.pic.h4d", kTheme)),
                 Compressed("Strings.x.h4d", kMenu), Compressed("table.units.h4d", kMap)});
    SelectAll();
    Extract();
    EXPECT_EQ(OutFiles(),
              (std::vector<std::string>{"Bink/movie.bik", "BitMap_Raw/pic.raw", "SOUND/a.mp3",
                                        "Strings/x.Strings", "table/units.table"}));
    EXPECT_EQ(Read(Out("Bink/movie.bik")), raw);
    EXPECT_EQ(Read(Out("BitMap_Raw/pic.raw")), kTheme);
    EXPECT_EQ(Read(Out("SOUND/a.mp3")), kMenu);
}

TEST_F(ExtractionTest, EmptyPiecesAndNamesWithoutDots) {
    OpenEntries({Compressed("a..b", kMenu), Raw("bink", kIntro), Raw("bink.", kIntro)});
    SelectAll();
    Click(form->CheckBox2);  // without extensions: "a..b" gives the folder a\ and the file .b
    Extract();
    // "bink" alone has no file name in the folder layout, and "bink." would
    // end in a dot, which Windows drops: neither is written.
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"a/.b"});
    EXPECT_EQ(Read(Out("a/.b")), GzipMember(kMenu));

    Click(form->CheckBox2);  // with extensions the last piece becomes the type's extension
    Extract();
    EXPECT_EQ(Read(Out("a/.a")), kMenu);
    EXPECT_EQ(Read(Out("bink.bik")), kIntro);

    Click(form->CheckBox1);  // flat: the name itself, its only piece replaced by the extension
    Extract();
    EXPECT_EQ(Read(Out("bik")), kIntro);
    EXPECT_EQ(Read(Out("a..a")), kMenu);
}

TEST_F(ExtractionTest, ExistingTargetsAreSkippedUnlessOverwriting) {
    OpenEntries({Compressed("sound.music.theme.h4d", kTheme), Raw("bink.intro.h4d", kIntro)});
    fs::create_directories(Out("sound/music"));
    fs::create_directories(Out("bink"));
    fixture::WriteFileBytes(Out("sound/music/theme.mp3").string(), "left by an earlier run");
    fixture::WriteFileBytes(Out("bink/intro.bik").string(), "old");
    SelectAll();
    Extract();
    // theme.mp3.gz counts as existing through theme.mp3; both rows still count.
    EXPECT_EQ(Read(Out("sound/music/theme.mp3")), "left by an earlier run");
    EXPECT_FALSE(fs::exists(Out("sound/music/theme.mp3.gz")));
    EXPECT_EQ(Read(Out("bink/intro.bik")), "old");
    EXPECT_EQ(form->Gauge1->Progress(), 1000);

    Click(form->CheckBox3);
    Extract();
    EXPECT_EQ(Read(Out("sound/music/theme.mp3")), kTheme);
    EXPECT_EQ(Read(Out("bink/intro.bik")), kIntro);
}

TEST_F(ExtractionTest, WarnsAboveFiveHundredSelectedRows) {
    fixture::Archive a;
    for (int i = 0; i < 501; ++i) a.AddEntry("bink.clip" + std::to_string(i) + ".h4d", "x");
    OpenArchive(a);
    Click(form->CheckBox4);  // no decompressor needed for this
    SelectAll();
    form->ListBox1->SetSelected(0, false);
    EXPECT_TRUE(Extract().empty()) << "500 selected rows give no warning";
    EXPECT_EQ(OutFiles().size(), 500u);
    form->ListBox1->SetSelected(0, true);
    const auto messages = Extract();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "You have selected more than 500 entry.\rExtraction may takes extremely long "
              "time.\rYou can stop extraction anytime by pressing\rthe STOP button!...");
    EXPECT_EQ(OutFiles().size(), 501u);
}

TEST_F(ExtractionTest, MissingGzipProgramLeavesEntriesCompressedUnderPlainNames) {
    UseGzip(false);
    form->Edit1->SetText(StubAt(program.File("winzip32.exe")));  // not used without gzip
    OpenEntries({Compressed("sound.music.theme.h4d", kTheme)});
    SelectAll();
    EXPECT_EQ(Extract(), std::vector<std::string>{
                             "There is no GZIP_WIN.EXE in the program directory!\rFiles will be "
                             "remain compressed!"});
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"sound/music/theme.mp3"});
    EXPECT_EQ(Read(Out("sound/music/theme.mp3")), GzipMember(kTheme));
    EXPECT_TRUE(StubLog(program.File("winzip32.exe")).empty());

    Click(form->CheckBox4);  // unchecked: nothing looked up, nothing said
    EXPECT_TRUE(Extract().empty());
}

TEST_F(ExtractionTest, LargeEntriesAndTheSixteenByteSkip) {
    const std::string big = SampleContent(120000);
    fixture::Archive a;
    a.AddEntry("bink.big.h4d", big);
    a.AddEntry("game_maps.sixteen.h4d", std::string(16, 'H'));
    a.AddEntry("game_maps.empty.h4d", "");
    a.AddEntry("bitmap_raw.tiny.h4d", "0123456789");
    a.AddEntry("table.nothing.h4d", "");
    OpenArchive(a);
    Click(form->CheckBox4);
    SelectAll();
    Extract();
    EXPECT_EQ(Read(Out("bink/big.bik")), big);
    for (const char* empty : {"game_maps/sixteen.h4c", "game_maps/empty.h4c", "bitmap_raw/tiny.raw",
                              "table/nothing.table"}) {
        EXPECT_TRUE(fs::exists(Out(empty))) << empty;
        EXPECT_EQ(fs::file_size(Out(empty)), 0u) << empty;
    }
}

TEST_F(ExtractionTest, GzipIsStartedWithItsExactCommandLine) {
    // A stand-in in gzip's place logs how it was started.
    const std::string stub = StubAt(program.File("gzip_win.exe"));
    OpenEntries({Compressed("sound.music.theme.h4d", kTheme), Raw("bink.intro.h4d", kIntro)});
    SelectAll();
    Extract();
    EXPECT_EQ(StubLog(stub), std::vector<std::string>{"\"" + stub + "\" -dfq \"" + out.Path() +
                                                      "sound\\music\\theme.mp3.gz\""});
}

TEST_F(ExtractionTest, WinZipIsChosenByItsFieldAndItsGzGoesOnlyWhenThisLaunchMadeThePlainFile) {
    const std::string winzip = StubAt(program.File("winzip32.exe"));
    // A file under WinZip's name that no system can start.
    const std::string broken = program.File("broken32.exe");
    fixture::WriteFileBytes(broken, "MZ and nothing more");
    const std::string good = GzipMember(kTheme);
    const std::string bad = "not gzip at all";
    constexpr char kStale[] = "left by an earlier run";
    struct Case {
        const char* what;
        std::string program;
        std::string stored;
        bool stale;  // the plain file is there before the run (overwriting is on)
        bool gzStays;
        const char* plainAfter;  // nullptr: no plain file
    } const cases[] = {
        {"WinZip makes the plain file", winzip, good, false, false, kTheme.c_str()},
        {"WinZip replaces an earlier run's file", winzip, good, true, false, kTheme.c_str()},
        {"damaged data: nothing made", winzip, bad, false, true, nullptr},
        {"damaged data beside an earlier run's file", winzip, bad, true, true, kStale},
        {"a WinZip that cannot start", broken, good, false, true, nullptr},
        {"a WinZip that cannot start, beside an earlier run's file", broken, good, true, true,
         kStale},
    };
    Click(form->CheckBox3);  // overwrite: the stale file does not stop the entry
    Click(form->CheckBox5);  // hides the field; the run still reads it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(out.Path())) fs::remove_all(e.path());
        fs::remove(fs::path(program.Path()) / "winzip_stub.log");
        form->Edit1->SetText(c.program);
        OpenEntries({{"sound.music.theme.h4d", kTheme, c.stored}});
        if (c.stale) {
            fs::create_directories(Out("sound/music"));
            fixture::WriteFileBytes(Out("sound/music/theme.mp3").string(), kStale);
        }
        SelectAll();
        // A WinZip that cannot start brings the system's own error box, whose
        // words differ from one Wine to another ("Bad EXE format" under 8,
        // "Invalid handle." under 10), and nothing of the window's own.
        EXPECT_EQ(Extract().size(), c.program == broken ? 1u : 0u);
        EXPECT_EQ(fs::exists(Out("sound/music/theme.mp3.gz")), c.gzStays);
        if (c.gzStays) {
            EXPECT_EQ(Read(Out("sound/music/theme.mp3.gz")), c.stored);
        }
        if (c.plainAfter) {
            EXPECT_EQ(Read(Out("sound/music/theme.mp3")), c.plainAfter);
        } else {
            EXPECT_FALSE(fs::exists(Out("sound/music/theme.mp3")));
        }
        const std::string folder = out.Path() + "sound\\music\\";
        if (c.program == winzip) {
            EXPECT_EQ(StubLog(winzip),
                      std::vector<std::string>{"\"" + winzip + "\" -min -e -o \"" + folder +
                                               "theme.mp3.gz\" \"" + folder + "\""});
        }
        ExpectIdle();
    }
}

TEST_F(ExtractionTest, StopDuringADecompressorWaitEndsTheRunAfterThatRow) {
    const std::string winzip = StubAt(program.File("winzip32.exe"));
    form->Edit1->SetText(winzip);
    WinZipHold hold;
    OpenEntries({Compressed("sound.a.h4d", kTheme), Compressed("sound.b.h4d", kMenu),
                 Compressed("sound.c.h4d", kMap)});
    SelectAll();
    bool started = false, clickAnswered = false;
    bool openWasDisabled = false, listWasDisabled = false, stopWasShown = false;
    // While the first decompressor runs, the user presses Stop!; the stand-in
    // goes on once the window has taken the click.
    std::thread user([&] {
        started = WaitUntil([&] { return !StubLog(winzip).empty(); });
        openWasDisabled = !IsWindowEnabled(form->Button1->Handle());
        listWasDisabled = !IsWindowEnabled(form->ListBox1->Handle());
        stopWasShown = IsWindowVisible(form->Button4->Handle()) != FALSE;
        DWORD_PTR result = 0;
        clickAnswered = SendMessageTimeoutA(form->Button4->Handle(), BM_CLICK, 0, 0, SMTO_NORMAL,
                                            kHangLimitMs, &result) != 0;
        hold.LetGo();
    });
    const auto messages = Extract();
    user.join();
    ASSERT_TRUE(started) << "WinZip was never started";
    EXPECT_TRUE(clickAnswered) << "the window did not take the click while WinZip ran";
    EXPECT_EQ(messages, std::vector<std::string>{"Aborted by user!"});
    EXPECT_TRUE(openWasDisabled);
    EXPECT_TRUE(listWasDisabled);
    EXPECT_TRUE(stopWasShown);
    // The row whose decompressor was awaited is completed, the others are not reached.
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"sound/a.mp3"});
    EXPECT_EQ(form->Gauge1->Progress(), 333);
    ExpectIdle();
    EXPECT_FALSE(StopRequested);

    // A new run starts afresh.
    EXPECT_TRUE(Extract().empty());
    EXPECT_EQ(OutFiles().size(), 3u);
}

// The run reads the per-row options and each row's selection when it reaches
// the row, and WinZip's path at each launch: what the user changes while the
// first row's WinZip works applies to the rows still to come. The GZIP box
// and the choice of WinZip are read once, at the start.
TEST_F(ExtractionTest, ChangesDuringARunApplyToTheRowsNotYetReached) {
    const std::string winzip = StubAt(program.File("winzip32.exe"));
    fs::create_directories(fs::path(program.Path()) / "other");
    const std::string otherWinzip = StubAt(program.File("other\\winzip32.exe"));
    auto send = [](TWinControl* control, UINT message, WPARAM w, LPARAM l) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(control->Handle(), message, w, l, SMTO_NORMAL, kHangLimitMs, &result);
    };
    auto click = [&](TWinControl* box) { send(box, BM_CLICK, 0, 0); };
    struct Case {
        const char* what;
        std::vector<bool> selected;        // rows a, b, c at the start
        std::function<void()> duringWait;  // on the user's thread, while a's WinZip works
        std::vector<std::string> files;
        int gauge;
        size_t launchesOfOther = 0;   // by the WinZip the field names after the change
        const char* stale = nullptr;  // sound/b.mp3 before the run
        const char* bAfter = nullptr;
    } const cases[] = {
        {"Create directories off: the later rows flat",
         {true, true, true},
         [&] { click(form->CheckBox1); },
         {"sound.b.mp3", "sound.c.mp3", "sound/a.mp3"},
         1000},
        {"Extract with extensions off: the later rows packed, not unpacked",
         {true, true, true},
         [&] { click(form->CheckBox2); },
         {"sound/a.mp3", "sound/b.h4d", "sound/c.h4d"},
         1000},
        {"Overwrite on: an earlier run's file replaced",
         {true, true, false},
         [&] { click(form->CheckBox3); },
         {"sound/a.mp3", "sound/b.mp3"},
         1000,
         0,
         "left by an earlier run",
         kMenu.c_str()},
        {"Overwrite stays off: an earlier run's file kept",
         {true, true, false},
         [] {},
         {"sound/a.mp3", "sound/b.mp3"},
         1000,
         0,
         "left by an earlier run",
         "left by an earlier run"},
        {"a later row selected: extracted, the gauge stops at 1000",
         {true, true, false},
         [&] { send(form->ListBox1, LB_SETSEL, TRUE, 2); },
         {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"},
         1000},
        {"a later row unselected: passed over",
         {true, true, true},
         [&] { send(form->ListBox1, LB_SETSEL, FALSE, 1); },
         {"sound/a.mp3", "sound/c.mp3"},
         666},
        {"the WinZip path edited: the next launches use it",
         {true, true, true},
         [&] { send(form->Edit1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(otherWinzip.c_str())); },
         {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"},
         1000,
         2},
        {"GZIP unchecked: read at the start, the later rows still unpacked",
         {true, true, true},
         [&] { click(form->CheckBox4); },
         {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"},
         1000},
    };
    OpenEntries({Compressed("sound.a.h4d", kTheme), Compressed("sound.b.h4d", kMenu),
                 Compressed("sound.c.h4d", kMap)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(out.Path())) fs::remove_all(e.path());
        for (const std::string& stub : {winzip, otherWinzip})
            fs::remove(fs::path(stub).parent_path() / "winzip_stub.log");
        for (TCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox4})
            box->SetChecked(true);
        form->CheckBox3->SetChecked(false);
        form->Edit1->SetText(winzip);
        for (size_t row = 0; row < c.selected.size(); ++row)
            form->ListBox1->SetSelected(static_cast<int>(row), c.selected[row]);
        if (c.stale) {
            fs::create_directories(Out("sound"));
            fixture::WriteFileBytes(Out("sound/b.mp3").string(), c.stale);
        }
        WinZipHold hold;
        bool started = false;
        std::thread user([&] {
            started = WaitUntil([&] { return !StubLog(winzip).empty(); });
            c.duringWait();
            hold.LetGo();
        });
        const auto messages = Extract();
        user.join();
        ASSERT_TRUE(started) << "WinZip was never started";
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(OutFiles(), c.files);
        EXPECT_EQ(Read(Out("sound/a.mp3")), kTheme);
        if (c.bAfter) {
            EXPECT_EQ(Read(Out("sound/b.mp3")), c.bAfter);
        }
        EXPECT_EQ(form->Gauge1->Progress(), c.gauge);
        EXPECT_EQ(StubLog(otherWinzip).size(), c.launchesOfOther);
        ExpectIdle();
    }
}

TEST_F(ExtractionTest, ClosingTheWindowDuringAWaitEndsTheRunAfterThatRow) {
    const std::string winzip = StubAt(program.File("winzip32.exe"));
    form->Edit1->SetText(winzip);
    WinZipHold hold;
    OpenEntries({Compressed("sound.a.h4d", kTheme), Compressed("sound.b.h4d", kMenu)});
    SelectAll();
    bool started = false;
    std::thread user([&] {
        started = WaitUntil([&] { return !StubLog(winzip).empty(); });
        PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    });
    Extract();
    user.join();
    ASSERT_TRUE(started) << "WinZip was never started";
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(StubLog(winzip).size(), 1u);
    // WinZip had begun its output but not ended: the compressed file stays.
    EXPECT_TRUE(fs::exists(Out("sound/a.mp3.gz")));
    EXPECT_FALSE(fs::exists(Out("sound/b.mp3.gz")));
    Application.ClearTerminated();
    // Let go, the stand-in finishes on its own, with both copies whole.
    hold.LetGo();
    ASSERT_TRUE(WaitUntilProgramEnds(winzip));
    EXPECT_EQ(Read(Out("sound/a.mp3")), kTheme);
    EXPECT_EQ(Read(Out("sound/a.mp3.gz")), GzipMember(kTheme));
}

TEST_F(ExtractionTest, NamesWithANulByteOrTooLongForWindowsAreReportedNotWritten) {
    const std::string longName = "bink." + std::string(300, 'L') + ".h4d";
    fixture::Archive a;
    a.AddEntry(std::string("bink.nul\0name.h4d", 17), "cut");
    a.AddEntry(std::string("bink.tail.x\0y", 13), "in the piece the extension replaces");
    a.AddEntry(longName, "long");
    a.AddEntry("bink.ok.h4d", "fine");
    OpenArchive(a);
    // The list shows the name up to its NUL byte.
    EXPECT_EQ(RowName(form->ListBox1->Item(0)), "bink.nul");
    SelectAll();
    const auto messages = Extract();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, messages[0].find('\r')),
              "3 selected entries were not written!");
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"bink/ok.bik"});
    ExpectIdle();
}

TEST_F(ExtractionTest, AWriteFailingMidRunIsShownItsPartRemovedAndTheWindowRunsAgain) {
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExA(H4RX_SMALL_DISK, nullptr, &total, nullptr) ||
        total.QuadPart > (1u << 20))
        GTEST_SKIP() << "no small file system at " << H4RX_SMALL_DISK << " (mounted as root)";
    const std::string disk = fixture::WithBackslashes(H4RX_SMALL_DISK) + "\\";
    for (const auto& e : fs::directory_iterator(disk)) fs::remove_all(e.path());
    // Ten clips of 64 kB that do not compress, for a disk of 256 kB.
    std::vector<Entry> clips;
    for (int i = 0; i < 10; ++i)
        clips.push_back(Raw("bink.clip" + std::to_string(i) + ".h4d", Noise(65536, i + 1)));
    OpenEntries(clips);
    SelectAll();
    DialogWatcher watcher;
    TFileDialog::Hook = [&](TFileDialog& dialog) {
        dialog.FileName = disk + "Extract.files.to.this.directory";
        return true;
    };
    Click(form->Button3);
    const std::vector<std::string> messages = watcher.Texts();
    ASSERT_EQ(messages.size(), 1u);
    const std::string shown = "Write error wazze!\r" + disk + "bink\\clip";
    EXPECT_EQ(messages[0].substr(0, shown.size()), shown);
    // The clips before are whole; the one that failed is gone; none after it was begun.
    const std::string failed = messages[0].substr(messages[0].find('\r') + 1);
    EXPECT_FALSE(fs::exists(failed));
    const std::vector<std::string> written = fixture::FilesBelow(disk);
    ASSERT_GE(written.size(), 1u);
    ASSERT_LT(written.size(), clips.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i], "bink/clip" + std::to_string(i) + ".bik");
        EXPECT_EQ(fixture::ReadFileBytes(disk + "bink\\clip" + std::to_string(i) + ".bik"),
                  clips[i].stored);
    }
    ExpectIdle();

    // With room made, the next run writes what it is given, with no message.
    fs::remove_all(disk + "bink");
    Click(form->Button2);
    form->ListBox1->SetSelected(0, true);
    form->ListBox1->SetSelected(1, true);
    DialogWatcher again;
    Click(form->Button3);
    TFileDialog::Hook = nullptr;
    EXPECT_TRUE(again.Texts().empty());
    EXPECT_EQ(fixture::FilesBelow(disk),
              (std::vector<std::string>{"bink/clip0.bik", "bink/clip1.bik"}));
    ExpectIdle();
}

TEST_F(ExtractionTest, HostileNamesWriteNothingOutsideTheFolder) {
    const std::string stub = StubAt(program.File("gzip_win.exe"));
    fixture::Archive a;
    for (const char* name :
         {"..\\..\\evil.h4d", "bink...\\..\\evil", "sound.C:\\evil.h4d", "bink.x:stream.h4d",
          "bink.CON.h4d", "bink.sub.nul.h4d", "sound.\\abs.h4d", "bink./etc.h4d", "bink.ok.h4d"})
        a.AddEntry(name, "payload");
    OpenArchive(a);
    // Extracted into a folder in the test's own folder, so that the folder
    // above it holds nothing that a test running beside it writes.
    destination = out.Path() + "inner\\";
    fs::create_directories(destination);
    const fs::path outside = fs::path(destination).parent_path().parent_path();
    const auto before = std::distance(fs::directory_iterator(outside), fs::directory_iterator());
    // Drives, streams, devices, and in the flat layout ".." and names ending
    // in "." are refused; empty components (from "\\", "/" or "..") collapse
    // into folders below the output folder.
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "folders");
        if (flat) Click(form->CheckBox1);
        SelectAll();
        const auto messages = Extract();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(
            messages[0].substr(0, messages[0].find('\r')),
            flat ? "6 selected entries were not written!" : "4 selected entries were not written!");
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), before);
    }
    EXPECT_TRUE(fs::exists(Out("bink/ok.bik")));
    EXPECT_TRUE(fs::exists(Out("bink.ok.bik")));
    EXPECT_TRUE(fs::exists(Out("sound/abs.mp3.gz")));
    EXPECT_TRUE(fs::exists(Out("bink/etc.bik")));
    // Only what was written, below the output folder, is handed to the decompressor.
    const std::vector<std::string> log = StubLog(stub);
    EXPECT_EQ(log.size(), 2u);
    for (const std::string& line : log) {
        const size_t open = line.find(" -dfq \"") + 7;
        const std::string path = line.substr(open, line.size() - open - 1);
        EXPECT_EQ(path.rfind(destination, 0), 0u) << line;
        EXPECT_TRUE(fs::is_regular_file(path)) << line;
    }
}

TEST_F(ExtractionTest, ArchiveEndingInsideAnEntryRemovesThePartAndEndsTheRun) {
    fixture::Archive a;
    a.AddRecord("bink.short.h4d", 0, 1000000);  // runs far past the file's end
    a.AddEntry("bink.after.h4d", "never reached");
    OpenArchive(a);
    SelectAll();
    const auto messages = Extract();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(out.Path() + "bink\\short.bik"), std::string::npos);
    EXPECT_TRUE(OutFiles().empty());
    ExpectIdle();
}

TEST_F(ExtractionTest, ArchiveThatCannotBeOpenedEndsTheRunInTheErrorBox) {
    OpenEntries(WorkedExamples());
    SelectAll();
    const HANDLE holder = CreateFileA(archive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DialogWatcher watcher;
    RunExtract();
    CloseHandle(holder);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(watcher.Seen()[0].errorIcon);
    EXPECT_NE(watcher.Seen()[0].text.find("I/O error 32"), std::string::npos);
    ExpectIdle();
    EXPECT_TRUE(OutFiles().empty());
    EXPECT_TRUE(Extract().empty());  // the archive's slot was left closed
    EXPECT_EQ(OutFiles().size(), 4u);
}

TEST_F(ExtractionTest, NothingSelectedOrDialogCancelledDoNothing) {
    OpenEntries(WorkedExamples());
    DestinationFolder = "C:\\kept\\";
    bool asked = false;
    TFileDialog::Hook = [&](TFileDialog&) {
        asked = true;
        return false;
    };
    Click(form->Button3);
    EXPECT_FALSE(asked);  // no selected row: no dialog
    SelectAll();
    Click(form->Button3);
    EXPECT_TRUE(asked);
    EXPECT_EQ(DestinationFolder, "C:\\kept\\");
    EXPECT_FALSE(form->Gauge1->Visible());
}

namespace {

// Where the default options put an entry, worked out here on its own: the
// folders from the name's pieces, the last piece turned into the extension.
std::string DefaultTarget(const std::string& name) {
    std::vector<std::string> pieces{""};
    for (char c : name) {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    std::string type = pieces.front();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::map<std::string, std::string> extensions = {
        {"game_maps", "h4c"}, {"bitmap_raw", "raw"}, {"bink", "bik"}, {"sound", "mp3"}};
    const auto known = extensions.find(type);
    pieces.back() = known != extensions.end() ? known->second : pieces.front();
    std::string path;
    for (size_t i = 0; i + 2 < pieces.size(); ++i) path += pieces[i] + "/";
    return path + pieces[pieces.size() - 2] + "." + pieces.back();
}

}  // namespace

TEST_F(ExtractionTest, WholeDemoArchiveWithTheDefaults) {
    const demo::Archive demoArchive = demo::BuildDemoArchive();
    archive = input.File("demo.h4r");
    fixture::WriteFileBytes(archive, demoArchive.bytes);
    OpenThroughButton(archive);
    SelectAll();
    EXPECT_TRUE(Extract().empty());
    size_t compared = 0;
    for (const demo::Entry& entry : demoArchive.entries) {
        if (!entry.listed) continue;
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(Read(Out(DefaultTarget(entry.name))), entry.content);
        ++compared;
    }
    EXPECT_EQ(compared, 300u);
    EXPECT_EQ(OutFiles().size(), compared);  // nothing else: every .gz was replaced
}

namespace {

constexpr char kManyEntries[] =
    "You have selected more than 500 entry.\rExtraction may takes extremely long time.\rYou can "
    "stop extraction anytime by pressing\rthe STOP button!...";
constexpr char kAborted[] = "Aborted by user!";

// Only the row at index selected is selected.
void SelectOnly(TListBox& list, int selected) {
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, i == selected);
}

void Empty(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
}

}  // namespace

TEST_F(ExtractionTest, EmptyPiecesLandWhereWindowsCollapsesThem) {
    const std::string contentA = SampleContent(500), contentX = SampleContent(600),
                      contentB = SampleContent(700);
    OpenEntries({Compressed("a..b.h4d", contentA), Compressed(".x.y.h4d", contentX),
                 Compressed("a...b.h4d", contentB)});
    enum Bytes { kContent, kStored, kNone };
    const struct {
        int row;
        bool folders, extensions, gzip;
        const char* file;  // below the output folder; "" when nothing lands
        Bytes bytes;
    } cases[] = {
        // Folder layout: the empty pieces give "\\" in the folder, which collapses.
        {0, true, true, true, "a/b.a", kContent},
        {0, true, true, false, "a/b.a", kStored},
        {0, true, false, true, "a/b.h4d", kStored},
        // y..gz, unpacked to "y.", which Windows stores as y; without the
        // unpacking the name "y." would alias y, and is refused.
        {1, true, true, true, "x/y", kContent},
        {1, true, true, false, "", kNone},
        {1, true, false, true, "x/y.h4d", kStored},
        {2, true, true, true, "a/b.a", kContent},
        {2, true, true, false, "a/b.a", kStored},
        {2, true, false, true, "a/b.h4d", kStored},
        // Flat layout: the empty pieces stay inside the name.
        {0, false, true, true, "a..b.a", kContent},
        {0, false, true, false, "a..b.a", kStored},
        {0, false, false, true, "a..b.h4d", kStored},
        {1, false, true, true, ".x.y", kContent},
        {1, false, true, false, "", kNone},
        {1, false, false, true, ".x.y.h4d", kStored},
        {2, false, true, true, "a...b.a", kContent},
        {2, false, true, false, "a...b.a", kStored},
        {2, false, false, true, "a...b.h4d", kStored},
    };
    const std::string contents[] = {contentA, contentX, contentB};
    for (const auto& c : cases) {
        SCOPED_TRACE(form->ListBox1->Item(c.row).substr(28) + (c.folders ? " folders" : " flat") +
                     (c.extensions ? " extensions" : "") + (c.gzip ? " gzip" : ""));
        if (form->CheckBox1->Checked() != c.folders) Click(form->CheckBox1);
        if (form->CheckBox2->Checked() != c.extensions) Click(form->CheckBox2);
        if (form->CheckBox4->Checked() != c.gzip) Click(form->CheckBox4);
        SelectOnly(*form->ListBox1, c.row);
        Empty(out.Path());
        const std::vector<std::string> messages = Extract();
        if (c.bytes == kNone) {
            EXPECT_TRUE(OutFiles().empty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].substr(0, messages[0].find('\r')),
                      "1 selected entry was not written!");
            continue;
        }
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(OutFiles(), std::vector<std::string>{c.file});
        const std::string& content = contents[c.row];
        EXPECT_EQ(Read(Out(c.file)), c.bytes == kContent ? content : GzipMember(content));
    }
}

TEST_F(ExtractionTest, EntriesThatCouldNotBeWrittenAreReportedAfterTheLastRow) {
    fixture::Archive a;
    a.AddEntry("bink.CON.h4d", "a device, not a file");
    a.AddEntry("bink.kept.h4d", "new");
    a.AddEntry("bink.fine.h4d", "fine");
    OpenArchive(a);
    // Where the second entry goes, a file that another program holds open
    // without sharing, and overwriting on. (A read-only file would do on
    // Windows; Wine running as root, as the tests may, writes it all the same.)
    fs::create_directories(Out("bink"));
    const std::string kept = Out("bink/kept.bik").string();
    fixture::WriteFileBytes(kept, "old");
    const HANDLE holder = CreateFileA(kept.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Click(form->CheckBox3);
    SelectAll();
    int progressSeen = -1;
    bool gaugeShown = false;
    DialogWatcher watcher([&](HWND) {
        progressSeen = form->Gauge1->Progress();
        gaugeShown = form->Gauge1->Visible();
        return false;  // then OK as for every message
    });
    RunExtract();
    const std::string folder = out.Path() + "bink\\";
    EXPECT_EQ(watcher.Texts(),
              std::vector<std::string>{"2 selected entries were not written!\r" + folder +
                                       "CON.bik\r" + folder + "kept.bik"});
    EXPECT_EQ(progressSeen, 1000);
    EXPECT_TRUE(gaugeShown);
    CloseHandle(holder);
    EXPECT_EQ(Read(Out("bink/fine.bik")), "fine");
    EXPECT_EQ(Read(Out("bink/kept.bik")), "old");
    ExpectIdle();

    // Skipped because they exist, without overwriting: intended, and not reported.
    Click(form->CheckBox3);
    form->ListBox1->SetSelected(0, false);
    EXPECT_TRUE(Extract().empty());
}

TEST_F(ExtractionTest, TheReportNamesTheFirstFiveTargets) {
    fixture::Archive a;
    const char* const devices[] = {"nul", "aux", "prn", "com1", "lpt1", "com2", "lpt2"};
    for (const char* device : devices) a.AddEntry(std::string("bink.") + device + ".h4d", "x");
    OpenArchive(a);
    SelectAll();
    std::string expected = "7 selected entries were not written!";
    for (int i = 0; i < 5; ++i) expected += "\r" + out.Path() + "bink\\" + devices[i] + ".bik";
    EXPECT_EQ(Extract(), std::vector<std::string>{expected + "\r..."});
}

TEST_F(ExtractionTest, StopAndRepaintsWorkInARunWithoutDecompression) {
    fixture::Archive a;
    const std::string payload = SampleContent(20000);
    for (int i = 0; i < 600; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bink.clip%03d.h4d", i);
        a.AddEntry(name, payload);
    }
    OpenArchive(a);
    SelectAll();
    bool underWay = false, answered = false, runningAfter = false;
    std::thread user([&] {
        // Under way: past the warning, some files written.
        underWay = WaitUntil([&] { return fixture::CountFilesBelow(out.Path()) >= 5; });
        // A window that handled no message during the run would answer only
        // once the run is over, with Stop! hidden again.
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutA(form->Handle(), WM_NULL, 0, 0, SMTO_NORMAL, kHangLimitMs,
                                       &result) != 0;
        runningAfter = IsWindowVisible(form->Button4->Handle()) != FALSE;
        PostMessageA(form->Button4->Handle(), BM_CLICK, 0, 0);
    });
    const auto messages = Extract();
    user.join();
    ASSERT_TRUE(underWay);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(runningAfter) << "the window answered only after the run";
    EXPECT_EQ(messages, (std::vector<std::string>{kManyEntries, kAborted}));
    // The rows up to the one under way at the click are written, in list order.
    const std::vector<std::string> files = OutFiles();
    ASSERT_LT(files.size(), 600u);
    for (size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bink/clip%03zu.bik", i);
        EXPECT_EQ(files[i], name);
    }
    EXPECT_EQ(form->Gauge1->Progress(), static_cast<int>(files.size() * 1000 / 600));
    ExpectIdle();
    EXPECT_FALSE(StopRequested);

    // A second run starts afresh and goes through.
    EXPECT_EQ(Extract(), std::vector<std::string>{kManyEntries});
    EXPECT_EQ(OutFiles().size(), 600u);
}

TEST_F(ExtractionTest, StopWorksInAGzipOnlyRun) {
    // The first row cannot be written: the run reports it after "Aborted by user!".
    std::vector<Entry> entries{Raw("bink.nul.h4d", "x")};
    for (int i = 0; i < 30; ++i)
        entries.push_back(
            Compressed("sound.s" + std::to_string(10 + i) + ".h4d", SampleContent(300 + i)));
    OpenEntries(entries);
    SelectAll();
    std::thread user([&] {
        WaitUntil([&] { return fs::exists(Out("sound/s10.mp3")); });
        PostMessageA(form->Button4->Handle(), BM_CLICK, 0, 0);
    });
    const auto messages = Extract();
    user.join();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], kAborted);
    EXPECT_EQ(messages[1], "1 selected entry was not written!\r" + out.Path() + "bink\\nul.bik");
    // Every row reached was written and unpacked; the rest were not.
    const std::vector<std::string> files = OutFiles();
    ASSERT_GE(files.size(), 1u);
    ASSERT_LT(files.size(), 30u);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i], "sound/s" + std::to_string(10 + i) + ".mp3");
        EXPECT_EQ(Read(Out(files[i])), entries[i + 1].content);
    }
    ExpectIdle();

    // A second run goes through; the rows written before are skipped as existing.
    form->ListBox1->SetSelected(0, false);
    EXPECT_TRUE(Extract().empty());
    EXPECT_EQ(OutFiles().size(), 30u);
}

TEST_F(ExtractionTest, GzipIsFoundAndStartedInAProgramFolderOnAUncPath) {
    // The test prefix shares its drive C: as \\h4rxtest\c. (Wine reports a
    // program started from a UNC path as "UNC\server\...", not "\\server\...",
    // so the program's own path cannot be taken from a UNC start here.)
    const std::string local = program.Path();
    ASSERT_EQ(local.rfind("C:\\", 0), 0u) << local;
    ProgramFolder = "\\\\h4rxtest\\c\\" + local.substr(3);
    OpenEntries({Compressed("sound.music.theme.h4d", kTheme)});
    SelectAll();
    EXPECT_TRUE(Extract().empty());
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"sound/music/theme.mp3"});
    EXPECT_EQ(Read(Out("sound/music/theme.mp3")), kTheme);
}
