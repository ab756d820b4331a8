#include "ExtractBench.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "app/Extraction.h"
#include "app/Unit1.h"
#include "archive/EntryTable.h"
#include "extract/RunAndWait.h"
#include "extract/TargetNaming.h"
#include "files/FileSystem.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "text/TextHelpers.h"
#include "toolkit/Application.h"

namespace {

namespace fs = std::filesystem;

// Presses OK on the run's message boxes (2,000 selected rows bring a warning)
// from a thread of its own, as a user would.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() : ui_(GetCurrentThreadId()), thread_([this] { Answer(); }) {}
    ~MessageBoxAnswerer() {
        stop_ = true;
        thread_.join();
    }

private:
    static BOOL CALLBACK PressOk(HWND wnd, LPARAM) {
        char cls[16] = "";
        GetClassNameA(wnd, cls, sizeof cls);
        if (std::string(cls) == "#32770" && IsWindowVisible(wnd))
            PostMessageA(wnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    void Answer() {
        while (!stop_) {
            EnumThreadWindows(ui_, PressOk, 0);
            Sleep(5);
        }
    }
    DWORD ui_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

constexpr int kEntries = 2000;
constexpr size_t kEntrySize = 100 * 1000;

const char* const kTypes[] = {"bink", "sound", "strings", "table", "font"};

std::string BuildArchive(const std::string& path) {
    fixture::Archive a;
    std::string payload(kEntrySize, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 31 + 7);
    for (int i = 0; i < kEntries; ++i)
        a.AddEntry(std::string(kTypes[i % 5]) + ".group" + std::to_string(i % 20) + ".item" +
                       std::to_string(i) + ".h4d",
                   payload);
    const std::string bytes = a.Bytes();
    fixture::WriteFileBytes(path, bytes);
    return bytes;
}

// The same files with plain calls: one read of the entry, one create, one write.
void PlainCopy(const std::string& archive, T_Form1& form, const std::string& destination) {
    const HANDLE in = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<char> buffer(kEntrySize);
    for (int p = 1; p <= ListedCount; ++p) {
        const ExtractTarget t =
            NameTarget(form.ListBox1->Item(p - 1), p, destination, {true, true, false});
        CreateDirectoryA(
            t.TargetFolder.substr(0, t.TargetFolder.find('\\', destination.size())).c_str(),
            nullptr);
        CreateDirectoryA(t.TargetFolder.c_str(), nullptr);
        LARGE_INTEGER at;
        at.QuadPart = t.DataOffset;
        SetFilePointerEx(in, at, nullptr, FILE_BEGIN);
        DWORD got = 0;
        ReadFile(in, buffer.data(), static_cast<DWORD>(t.DataSize), &got, nullptr);
        const HANDLE out = CreateFileA(t.TargetPath().c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(out, buffer.data(), got, &written, nullptr);
        CloseHandle(out);
    }
    CloseHandle(in);
}

// Where a tiny row's time goes: a run over many one-byte entries against
// plain copies of them, and each part of a row timed alone over every row,
// in the state the run meets it in (folders there, files not yet).
void BenchPerRow(T_Form1& form, const std::string& folder, const std::string& runOut) {
    constexpr int kRows = 2000;
    fixture::Archive a;
    for (int i = 0; i < kRows; ++i)
        a.AddEntry("bink.tiny" + std::to_string(i % 20) + ".item" + std::to_string(i) + ".h4d",
                   "x");
    const std::string archive = folder + "bench-rows.h4r";
    fixture::WriteFileBytes(archive, a.Bytes());
    ArchivePath = archive;
    form.ReadArchiveIndex(archive);
    SendMessageA(form.Button8->Handle(), BM_CLICK, 0, 0);  // Select All
    Application.ProcessMessages();
    const NamingOptions options{form.CheckBox1->Checked(), form.CheckBox2->Checked(), false};
    std::vector<ExtractTarget> targets;
    for (int p = 1; p <= kRows; ++p)
        targets.push_back(NameTarget(form.ListBox1->Item(p - 1), p, runOut, options));

    std::error_code ec;
    // Folders made, no file yet: what the run meets at each row.
    auto foldersOnly = [&] {
        fs::remove_all(runOut, ec);
        fs::create_directories(runOut, ec);
        for (const ExtractTarget& t : targets) ForceFolders(t.TargetFolder);
    };
    auto fresh = [&] {
        fs::remove_all(runOut, ec);
        fs::create_directories(runOut, ec);
    };
    Rounds rounds;
    rounds.Add(
        [&] {
            DestinationFolder = runOut;
            form.ExtractSelected();
        },
        fresh);
    rounds.Add([&] { PlainCopy(archive, form, runOut); }, fresh);
    rounds.Add([&] {
        for (int i = 0; i < kRows; ++i) Application.ProcessMessages();
    });
    rounds.Add([&] {
        for (int p = 1; p <= kRows; ++p) NameTarget(form.ListBox1->Item(p - 1), p, runOut, options);
    });
    rounds.Add([&] {
        for (int p = 1; p <= kRows; ++p) {
            form.ListBox1->Selected(p - 1);
            form.CheckBox1->Checked();
            form.CheckBox2->Checked();
            form.CheckBox3->Checked();
        }
    });
    rounds.Add(
        [&] {
            for (const ExtractTarget& t : targets) {
                const ExistenceNames names = ExistenceNamesOf(t);
                if (!names.shortened.empty()) FileExists(names.shortened);
            }
        },
        foldersOnly);
    rounds.Add(
        [&] {
            for (const ExtractTarget& t : targets) {
                const HANDLE out = CreateFileA(t.TargetPath().c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
                DWORD written = 0;
                WriteFile(out, "x", 1, &written, nullptr);
                CloseHandle(out);
            }
        },
        foldersOnly);
    rounds.Add([&] {
        form.Gauge1->SetProgress(0);
        form.Gauge1->SetVisible(true);
        for (int i = 1; i <= kRows; ++i) {
            form.Gauge1->SetProgress(static_cast<int>(static_cast<int64_t>(i) * 1000 / kRows));
            Application.ProcessMessages();
        }
        form.Gauge1->SetVisible(false);
    });
    rounds.Run(5);
    const double run = rounds.Median(0);
    const double plain = rounds.Median(1);
    char extra[96];
    std::snprintf(extra, sizeof extra, "(%.1f us a row, 2,000 one-byte entries)",
                  run / kRows * 1e6);
    PrintFigure("extraction run of tiny entries, median of 5", run, extra);
    std::snprintf(extra, sizeof extra, "(%.1f us a row; run / plain = %.2f)", plain / kRows * 1e6,
                  run / plain);
    PrintFigure("plain Win32 copies of the tiny entries", plain, extra);
    const char* const parts[] = {
        "  of a row: message handling alone",
        "  of a row: its name and target from the list",
        "  of a row: its selection and three check boxes",
        "  of a row: the name less 3 characters looked up",
        "  of a row: created where free, written, closed",
        "  of a row: the gauge's progress and the messages",
    };
    for (size_t i = 0; i < std::size(parts); ++i) {
        const double part = rounds.Median(i + 2);
        std::snprintf(extra, sizeof extra, "(%.1f us a row, %.1f%% of a tiny row)",
                      part / kRows * 1e6, 100.0 * part / run);
        PrintFigure(parts[i], part, extra);
    }
    fs::remove_all(runOut, ec);
    fs::remove(archive, ec);
}

}  // namespace

void BenchExtraction(T_Form1& form, const std::string& folder, const std::string& gzipProgram) {
    const std::string archive = folder + "bench-extract.h4r";
    const std::string bytes = BuildArchive(archive);
    ArchivePath = archive;
    form.ReadArchiveIndex(archive);
    SendMessageA(form.Button8->Handle(), BM_CLICK, 0, 0);  // Select All
    if (form.CheckBox4->Checked()) SendMessageA(form.CheckBox4->Handle(), BM_CLICK, 0, 0);
    Application.ProcessMessages();

    const std::string runOut = folder + "bench-run\\";
    const std::string plainOut = folder + "bench-plain\\";
    std::error_code ec;
    auto fresh = [&](const std::string& f) {
        fs::remove_all(f, ec);
        fs::create_directories(f, ec);
    };
    const int runs = 3;
    const MessageBoxAnswerer answerer;
    const double run = MedianSeconds(runs, [&] {
        fresh(runOut);
        DestinationFolder = runOut;
        form.ExtractSelected();
    });
    const double plain = MedianSeconds(runs, [&] {
        fresh(plainOut);
        PlainCopy(archive, form, plainOut);
    });
    char extra[96];
    std::snprintf(extra, sizeof extra, "(%.0f MB in %d entries, no GZIP)", bytes.size() / 1e6,
                  kEntries);
    PrintFigure("extraction run through the window, median of 3", run, extra);
    std::snprintf(extra, sizeof extra, "(run / plain = %.2f)", run / plain);
    PrintFigure("plain Win32 reads and writes of the same files", plain, extra);
    fs::remove_all(runOut, ec);
    fs::remove_all(plainOut, ec);
    fs::remove(archive, ec);
    BenchPerRow(form, folder, runOut);

    PrintFigure("one gzip_win.exe launch and wait, median of 9",
                LaunchSeconds(folder, gzipProgram));
}

double LaunchSeconds(const std::string& folder, const std::string& gzipProgram) {
    // One decompressor launch on a tiny file, as the run does it per entry.
    const std::string gz = folder + "bench-launch.mp3.gz";
    const std::string tinyGzip(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20);
    const double launch = MedianSeconds(9, [&] {
        fixture::WriteFileBytes(gz, tinyGzip);
        RunAndWait(gzipProgram, "-dfq \"" + gz + "\"",
                   {Application.Handle(), [] { Application.ProcessMessages(); },
                    [] { return Application.Terminated(); }});
    });
    std::error_code ec;
    fs::remove(folder + "bench-launch.mp3", ec);
    return launch;
}

double WindowRunSeconds(T_Form1& form, const std::string& archive, const std::string& out) {
    ArchivePath = archive;
    form.ReadArchiveIndex(archive);
    SendMessageA(form.Button8->Handle(), BM_CLICK, 0, 0);  // Select All
    if (form.CheckBox4->Checked()) SendMessageA(form.CheckBox4->Handle(), BM_CLICK, 0, 0);
    Application.ProcessMessages();
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    const MessageBoxAnswerer answerer;
    DestinationFolder = WithTrailingBackslash(out);
    const auto start = std::chrono::steady_clock::now();
    form.ExtractSelected();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(out, ec);
    return seconds;
}
