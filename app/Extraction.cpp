// The Extract and Stop! commands, and the extraction run over the selected
// rows of the entry list.
#include "app/Extraction.h"

#include <vector>

#include "app/Unit1.h"
#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "extract/DecompressorCommands.h"
#include "extract/EntryCopy.h"
#include "extract/FileSystem.h"
#include "extract/RunAndWait.h"
#include "extract/TargetNaming.h"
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
        const WaitEnd end = RunAndWait(Edit1->Text(), WinZipParameters(folder, name));
        // WinZip leaves the compressed file; it goes only once WinZip has ended
        // and its content is out. A wait given up (the window closed) leaves
        // WinZip writing, and its output may be half done: both stay.
        if (end == WaitEnd::Ended && FileExists(folder + DropLast(name, 3)))
            EraseFile(folder + name);
    } else {
        RunAndWait(ProgramFolder + kGzipProgramName, GzipParameters(folder, name));
    }
}

void T_Form1::ExtractSelected() {
    bool runAborted = false;
    bool gzipReady = false;
    bool useWinZip = false;
    int32_t reachedCount = 0;
    // Rows whose output could not be created, and the first of their targets.
    int32_t notWritten = 0;
    std::vector<std::string> notWrittenTargets;
    StopRequested = false;  // a click on Stop! before the run is forgotten

    SetRunning(true);
    // A failure of the archive itself ends the run the same way as its end,
    // and then goes to the error box.
    try {
        SlotAssign(kArchiveSlot, ArchivePath);
        SlotReset(kArchiveSlot);
        const int32_t rowCount = ListBox1->Count();
        ListedCount = rowCount;
        const int32_t selectedAtStart = ListBox1->SelCount();
        useWinZip = FileExists(Edit1->Text());
        if (selectedAtStart > kWarnAbove) Application.ShowMessage(kManyEntries);
        if (CheckBox4->Checked()) {
            gzipReady = FileExists(ProgramFolder + kGzipProgramName);
            if (!gzipReady) Application.ShowMessage(kNoGzip);
        }

        for (int32_t position = 1; position <= rowCount && !runAborted; ++position) {
            // The flag and the options are read when the run reaches the row.
            if (!ListBox1->Selected(position - 1)) continue;
            ++reachedCount;
            const NamingOptions options{CheckBox1->Checked(), CheckBox2->Checked(), gzipReady};
            const ExtractTarget target =
                NameTarget(ListBox1->Item(position - 1), position, DestinationFolder, options);
            const CopyOutcome outcome = CopyEntry(target, CheckBox3->Checked());
            if (outcome == CopyOutcome::CannotCreate) {
                ++notWritten;
                if (notWrittenTargets.size() < kNotWrittenShown)
                    notWrittenTargets.push_back(target.TargetPath());
            } else if (outcome == CopyOutcome::WriteFailed) {
                Application.ShowMessage(kWriteError + target.TargetPath());
                runAborted = true;
            } else if (outcome == CopyOutcome::ArchiveEnded) {
                Application.ShowMessage(kArchiveEnded + target.TargetPath());
                runAborted = true;
            }
            if (RunsDecompressor(target, outcome))
                DecompressExtracted(target.TargetFolder, target.TargetName, useWinZip);

            Gauge1->SetProgress(static_cast<int>(static_cast<int64_t>(reachedCount) * kGaugeScale /
                                                 selectedAtStart));
            // The window answers in every run, not only while a decompressor
            // is awaited: Stop!, repaints, and the system's "not responding"
            // watch all need the pending messages handled. Open, Extract and
            // the list stay disabled, as during that wait.
            Application.ProcessMessages();
            if (StopRequested) {
                StopRequested = false;
                runAborted = true;
                Application.ShowMessage(kAborted);
            }
            // The window was closed during the run: the program is ending.
            if (Application.Terminated()) runAborted = true;
        }
        // A run that left entries behind does not end looking like a success;
        // a program that is ending (its window closed) has no one to tell.
        if (notWritten > 0 && !Application.Terminated())
            Application.ShowMessage(NotWrittenMessage(notWritten, notWrittenTargets));
        SlotClose(kArchiveSlot);
    } catch (...) {
        SlotRelease(kArchiveSlot);
        SetRunning(false);
        throw;
    }
    SetRunning(false);
}
