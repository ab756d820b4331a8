// The Extract and Stop! commands, and the extraction run over the selected
// rows of the entry list.
#include "app/Extraction.h"

#include <vector>

#include "app/Unit1.h"
#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "extract/DecompressorCommands.h"
#include "extract/EntryCopy.h"
#include "extract/RunAndWait.h"
#include "extract/TargetNaming.h"
#include "files/FileSystem.h"
#include "gzip/GzName.h"
#include "text/TextHelpers.h"
#include "toolkit/Application.h"

std::string DestinationFolder;
bool StopRequested = false;

namespace {

constexpr uint8_t kArchiveSlot = 1;
constexpr int32_t kWarnAbove = 500;
constexpr int kGaugeScale = 1000;

constexpr char kManyEntries[] =
    "You have selected more than 500 entry.\rExtraction may takes extremely long time.\rYou can "
    "stop extraction anytime by pressing\rthe STOP button!...";
constexpr char kNoGzip[] =
    "There is no GZIP_WIN.EXE in the program directory!\rFiles will be remain compressed!";
constexpr char kWriteError[] = "Write error wazze!\r";
constexpr char kArchiveEnded[] = "The H4R file ends inside this entry, wazze!\r";
constexpr char kAborted[] = "Aborted by user!";
// The targets named at most in the message about entries not written.
constexpr size_t kNotWrittenShown = 5;

// "3 selected entries were not written!" and the first few targets, one a line.
std::string NotWrittenMessage(int32_t count, const std::vector<std::string>& firstTargets) {
    std::string text = FormatPlain(count) + (count == 1 ? " selected entry was not written!"
                                                        : " selected entries were not written!");
    for (const std::string& target : firstTargets) text += "\r" + target;
    if (static_cast<size_t>(count) > firstTargets.size()) text += "\r...";
    return text;
}

// The wait for a decompressor keeps this window answering, and gives up
// once the program is ending (its window closed).
WaitHost ApplicationHost() {
    return {Application.Handle(), [] { Application.ProcessMessages(); },
            [] { return Application.Terminated(); }};
}

// State of one run, from the start of ExtractSelected to its end.
struct RunState {
    int32_t rowCount = 0;
    int32_t selectedAtStart = 0;  // the divisor of the progress
    int32_t reachedCount = 0;     // selected rows reached so far, skipped ones included
    bool useWinZip = false;       // the WinZip path field named a file at the start
    bool gzipReady = false;       // GZIP checked and the gzip program there at the start
    bool runAborted = false;      // the walk ends after the current row
    // Rows whose output could not be created, and the first of their targets.
    int32_t notWritten = 0;
    std::vector<std::string> notWrittenTargets;
};

// The start of a run: the archive opened, the counts taken, the warnings shown.
RunState StartRun(T_Form1& form) {
    SlotAssign(kArchiveSlot, ArchivePath);
    SlotReset(kArchiveSlot);
    RunState run;
    run.rowCount = form.ListBox1->Count();
    ListedCount = run.rowCount;
    run.selectedAtStart = form.ListBox1->SelCount();
    run.useWinZip = FileExists(form.Edit1->Text());
    if (run.selectedAtStart > kWarnAbove) Application.ShowMessage(kManyEntries);
    if (form.CheckBox4->Checked()) {
        run.gzipReady = FileExists(ProgramFolder + kGzipProgramName);
        if (!run.gzipReady) Application.ShowMessage(kNoGzip);
    }
    return run;
}

// One selected row: named, copied and decompressed; an output that could
// not be made is counted, a failed write or a cut archive shown.
void ExtractRow(T_Form1& form, RunState& run, int32_t position) {
    ++run.reachedCount;
    // The options are read when the run reaches the row.
    const NamingOptions options{form.CheckBox1->Checked(), form.CheckBox2->Checked(),
                                run.gzipReady};
    const ExtractTarget target =
        NameTarget(form.ListBox1->Item(position - 1), position, DestinationFolder, options);
    const CopyOutcome outcome = CopyEntry(target, form.CheckBox3->Checked());
    if (outcome == CopyOutcome::CannotCreate) {
        ++run.notWritten;
        if (run.notWrittenTargets.size() < kNotWrittenShown)
            run.notWrittenTargets.push_back(target.TargetPath());
    } else if (outcome == CopyOutcome::WriteFailed) {
        Application.ShowMessage(kWriteError + target.TargetPath());
        run.runAborted = true;
    } else if (outcome == CopyOutcome::ArchiveEnded) {
        Application.ShowMessage(kArchiveEnded + target.TargetPath());
        run.runAborted = true;
    }
    if (RunsDecompressor(target, outcome))
        form.DecompressExtracted(target.TargetFolder, target.TargetName, run.useWinZip);
}

// After every selected row: the progress, the window's pending messages, the
// stop check.
void FinishRow(T_Form1& form, RunState& run) {
    form.Gauge1->SetProgress(static_cast<int>(static_cast<int64_t>(run.reachedCount) * kGaugeScale /
                                              run.selectedAtStart));
    // The window answers in every run, not only while a decompressor is
    // awaited: Stop!, repaints, and the system's "not responding" watch all
    // need the pending messages handled. Open, Extract and the list stay
    // disabled, as during that wait.
    Application.ProcessMessages();
    if (StopRequested) {
        StopRequested = false;
        run.runAborted = true;
        Application.ShowMessage(kAborted);
    }
    // The window was closed during the run: the program is ending.
    if (Application.Terminated()) run.runAborted = true;
}

}  // namespace

void T_Form1::Button3Click(TObject*) {
    if (ListBox1->SelCount() == 0) return;
    if (!SaveDialog1->Execute()) return;
    // Only the folder of the chosen name counts; the file is never created.
    DestinationFolder = WithTrailingBackslash(FolderPartOf(SaveDialog1->FileName));
    ExtractSelected();
}

void T_Form1::Button4Click(TObject*) {
    StopRequested = true;
}

void T_Form1::SetRunning(bool running) {
    if (running) Gauge1->SetProgress(0);
    Gauge1->SetVisible(running);
    Button3->SetEnabled(!running);
    Button4->SetVisible(running);
    ListBox1->SetEnabled(!running);
    // Open would rebind the archive's slot and rebuild the list under the run.
    Button1->SetEnabled(!running);
}

void T_Form1::DecompressExtracted(const std::string& folder, const std::string& name,
                                  bool useWinZip) {
    if (useWinZip) {
        // WinZip leaves the compressed file; it goes only once WinZip has ended
        // and this launch made the plain file: missing before it, or changed
        // during it. A plain file of an earlier run that WinZip did not replace
        // (damaged data, a WinZip that did not start) keeps the compressed file
        // beside it, which shows what was not unpacked. A wait given up (the
        // window closed) leaves WinZip writing, its output maybe half done:
        // both stay.
        const auto plain = PlainNameOf(folder + name);
        const auto before = plain ? FileStampOf(*plain) : std::nullopt;
        const WaitEnd end =
            RunAndWait(Edit1->Text(), WinZipParameters(folder, name), ApplicationHost());
        if (end != WaitEnd::Ended || !plain) return;
        const auto after = FileStampOf(*plain);
        if (after && after != before) EraseFile(folder + name);
    } else {
        RunAndWait(ProgramFolder + kGzipProgramName, GzipParameters(folder, name),
                   ApplicationHost());
    }
}

void T_Form1::ExtractSelected() {
    StopRequested = false;  // a click on Stop! before the run is forgotten
    SetRunning(true);
    // A failure of the archive itself ends the run the same way as its end,
    // and then goes to the error box.
    try {
        RunState run = StartRun(*this);
        for (int32_t position = 1; position <= run.rowCount && !run.runAborted; ++position) {
            // The flag is read when the run reaches the row.
            if (!ListBox1->Selected(position - 1)) continue;
            ExtractRow(*this, run, position);
            FinishRow(*this, run);
        }
        // A run that left entries behind does not end looking like a success;
        // a program that is ending (its window closed) has no one to tell.
        if (run.notWritten > 0 && !Application.Terminated())
            Application.ShowMessage(NotWrittenMessage(run.notWritten, run.notWrittenTargets));
        SlotClose(kArchiveSlot);
    } catch (...) {
        SlotRelease(kArchiveSlot);
        SetRunning(false);
        throw;
    }
    SetRunning(false);
}
