// Support for tests against the live main window: a fresh window per test,
// message pumping, and a watcher that answers the program's message boxes
// and dialogs from a second thread, as a user would.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/FileDialog.h"

// How long a wait for something that must come may last: only a hang
// reaches it, so a slow or loaded machine never fails a test on time.
constexpr int kHangLimitMs = 120'000;

// Handles every pending message of this thread.
void Pump();
// Handles messages until the condition holds; false at the hang limit.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = kHangLimitMs);
// Waits, on a thread that has no window, until the condition holds; false at
// the hang limit.
bool WaitUntil(const std::function<bool()>& condition);

// A message box or dialog that the watcher found, as a user sees it.
struct SeenDialog {
    std::string title;
    std::string text;  // the message box's text; empty for other dialogs
    bool errorIcon = false;
};

// Answers the modal windows of the UI thread from a thread of its own. By
// default every message box gets OK; a handler may answer other dialogs.
class DialogWatcher {
public:
    using Answer = std::function<bool(HWND dialog)>;  // true: handled
    explicit DialogWatcher(Answer answer = nullptr);
    ~DialogWatcher();
    std::vector<SeenDialog> Seen() const;
    std::vector<std::string> Texts() const;

private:
    void Watch();
    DWORD uiThread_;
    Answer answer_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    std::vector<HWND> handled_;
    std::thread thread_;
};

// The text of a window (any thread's).
std::string WindowText(HWND wnd);
// Fills the file name field of an open or save dialog and presses OK.
void AnswerFileDialog(HWND dialog, const std::string& path);
// True when the dialog is one of the system's file dialogs.
bool IsFileDialog(HWND dialog);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the window (FormCreate runs); the tests that look at start-up
    // prepare the registry first and call this themselves.
    void CreateWindow_();
    // Opens path through the Open button, with the dialog replaced.
    void OpenThroughButton(const std::string& path);
    void Click(TWinControl* control);

    std::unique_ptr<TComponent> owner_;
    T_Form1* form = nullptr;
    bool createInSetUp_ = true;
};

// Registry keys under HKLM that a test writes and removes again, in the
// 32-bit view where the program reads them.
class ScopedAppPathKey {
public:
    // Writes the default value of App Paths\<program> (REG_SZ, or the given type).
    ScopedAppPathKey(const std::string& program, const std::string& value, DWORD type = REG_SZ);
    ~ScopedAppPathKey();

private:
    std::string key_;
};
void RemoveAppPathKeys();
