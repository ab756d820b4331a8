// The application: its hidden window, title, message loop, the call that
// handles all pending messages, the terminating state, the modal message box
// and the default error handling for exceptions that leave an event handler.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <unordered_set>

class TForm;

class TApplication {
public:
    // Creates the application window; the title comes from the program file's name.
    void Initialize();
    // Shows the main form and dispatches messages until the application terminates.
    void Run();
    // Handles every pending message, then returns. A quit message sets Terminated.
    void ProcessMessages();
    bool Terminated() const { return terminated_; }
    // Asks the application to end: the message loop stops after this message.
    void Terminate();
    // Forgets a termination, and the quit message it left: for tests that
    // close the main window and then go on.
    void ClearTerminated();

    HWND Handle() const { return handle_; }
    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }
    // The first form created becomes the main form.
    void FormCreated(TForm* form);
    void FormDestroyed(TForm* form);

    // The modal message box with one OK button and the application's title.
    void ShowMessage(const std::string& text);
    // The standard error box for an error's text.
    void ShowException(const std::string& text);
    // Shows the exception being handled (call from a catch block).
    void HandleException();
    // Runs an event handler; an exception that leaves it is shown and the program goes on.
    void Invoke(const std::function<void()>& handler);

    // Hints: tooltips on the windows of controls whose ShowHint is set. A
    // control's hint goes when the control goes (TWinControl does it).
    void AddHint(HWND control, const std::string& hint);
    void RemoveHint(HWND control);
    HWND HintWindow() const { return hintWindow_; }

private:
    HWND DialogOwner() const;
    bool DispatchOne(MSG& msg);

    HWND handle_ = nullptr;
    HWND hintWindow_ = nullptr;
    std::unordered_set<HWND> hinted_;  // windows whose mouse messages go to the hint window
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication Application;

// The title a program file's path gives: its name without the folder, cut at
// the first dot, every letter after the first in lower case.
std::string TitleFromProgramPath(const std::string& path);
