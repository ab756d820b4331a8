// The h4rx main window as the robot sees it: its controls, found by caption
// and class as a user would find them, and the steps scenarios share.
#pragma once

#include <string>
#include <vector>

#include "Robot.h"

namespace h4rx {

struct MainWindow {
    HWND window = nullptr;
    HWND open = nullptr;           // "&OPEN - Heroes4 Data File"
    HWND about = nullptr;          // "?"
    HWND list = nullptr;           // the entry list
    HWND selectAll = nullptr;      // "Select &All"
    HWND unselectAll = nullptr;    // "&Unselect All"
    HWND types = nullptr;          // the type list
    HWND selectType = nullptr;     // "Select these files"
    HWND invert = nullptr;         // "Invert"
    HWND extract = nullptr;        // "&Extract selected entries"
    HWND stop = nullptr;           // "Stop!", shown during a run
    HWND createFolders = nullptr;  // "Create directories"
    HWND extensions = nullptr;     // "Extract with extensions"
    HWND overwrite = nullptr;      // "Overwrite existing files"
    HWND gzip = nullptr;           // "Extract files with GZIP"
    HWND useWinZip = nullptr;      // "Use WinZip if available"
    HWND winZipPath = nullptr;     // the WinZip path field
};

// Waits for the program's window (class T_Form1) and finds its controls.
MainWindow WaitForMainWindow(const robot::Program& program);

// Opens archivePath through the Open button and the real open dialog, and
// returns once the program has read it (or shows a message about it).
void OpenArchive(const robot::Program& program, const MainWindow& main,
                 const std::string& archivePath);

// Hang guard for a whole extraction run.
constexpr robot::Limit kRunLimit{180'000};

// Out of an extraction run: Extract enabled, Stop! hidden.
bool IsIdle(const MainWindow& main);
// Throws unless the window is back to idle: Extract, the entry list and Open
// usable again, Stop! hidden.
void ExpectIdle(const MainWindow& main);

// Clicks Extract and answers the save dialog with its proposed name in folder
// (which exists), as a user browsing there would. Returns once the dialog has
// returned to the program, which then starts the run.
void StartExtract(const robot::Program& program, const MainWindow& main, const std::string& folder);
// Waits until the run has ended, pressing OK on every message shown on the
// way (and on an error box right after it); returns their texts in order.
std::vector<std::string> FinishRun(const robot::Program& program, const MainWindow& main,
                                   robot::Limit limit = kRunLimit);
// StartExtract, then FinishRun.
std::vector<std::string> Extract(const robot::Program& program, const MainWindow& main,
                                 const std::string& folder);

}  // namespace h4rx
