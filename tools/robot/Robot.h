// A UI robot: drives another program only through messages to its real
// windows and controls, as a user or assistive technology would. Every wait
// has a time limit, and every failure is a Failure that says what went wrong.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace robot {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Limit = std::chrono::milliseconds;
// Hang guards only: under Wine a file dialog can take seconds to appear.
constexpr Limit kDefaultLimit{30'000};

// The full Windows form of a path: Z:/x/y and relative paths become Z:\x\y.
std::string WindowsPath(const std::string& path);

// A running program. Ends it when it goes out of scope while still running,
// unless it was let go with Detach.
class Program {
public:
    // Starts path with the given argument text (quote as a command line needs).
    static Program Start(const std::string& path, const std::string& arguments = "");
    // Finds a program already running from path (started by someone else, for
    // instance inside Wine's virtual desktop), waiting for it to appear.
    static Program Attach(const std::string& path, Limit limit = kDefaultLimit);

    Program(Program&& other) noexcept;
    Program& operator=(Program&&) = delete;
    Program(const Program&) = delete;
    ~Program();

    const std::string& Name() const { return name_; }
    DWORD Id() const { return id_; }
    bool Running() const;
    // The exit code once the program has ended; throws if it has not ended in time.
    DWORD WaitForExit(Limit limit = kDefaultLimit) const;
    // Leaves the program running after the robot is done.
    void Detach() { detached_ = true; }

private:
    Program(HANDLE process, DWORD id, std::string name);
    HANDLE process_;
    DWORD id_;
    std::string name_;
    bool detached_ = false;
};

// Polls until ready() holds, in short slices. Throws, naming what, when the
// limit passes or when program (if given) ends first.
void WaitUntil(const std::function<bool()>& ready, const std::string& what,
               Limit limit = kDefaultLimit, const Program* program = nullptr);

// --- Windows ---------------------------------------------------------------

std::string TextOf(HWND window);
std::string ClassOf(HWND window);
bool IsShown(HWND window);  // WS_VISIBLE; also right for windows on another desktop
bool IsEnabled(HWND window);

// The program's top-level windows on every desktop, shown ones only.
std::vector<HWND> TopWindows(const Program& program);
// A shown top-level window of the program with that class (and that title,
// when not empty). Waits for it to appear.
HWND WaitForWindow(const Program& program, const std::string& className,
                   const std::string& title = "", Limit limit = kDefaultLimit);
// A control anywhere below parent whose caption is caption (with or without
// its "&" access-key markers; empty matches any) and whose class is
// className (case-insensitive; empty matches any); the first the system lists.
HWND FindControl(HWND parent, const std::string& caption, const std::string& className = "");
// Returns once the window's thread takes messages again: the handler it was
// running has returned, or has opened a modal window. Sent messages come
// before posted ones, so a click from StartClick that the program has not yet
// taken is not waited for; wait for what that click brings up instead. The
// limit is for a program that takes messages only after a long piece of work.
void WaitForIdle(HWND window, Limit limit = kDefaultLimit);
// Waits until the window is destroyed: for a modal window, until the call
// that showed it has returned to the program.
void WaitForGone(HWND window, const std::string& what, Limit limit = kDefaultLimit);
// Returns once the window and every control on it have nothing left to paint.
void WaitForPaint(HWND window, Limit limit = kDefaultLimit);

// --- Buttons and check boxes ----------------------------------------------

// Clicks and returns once the program has handled the click. Not for a click
// that opens a modal window: it would not return until that window closes.
void Click(HWND button);
// Posts the click and returns at once: for a click that opens a dialog or a
// message box, or that starts a long run. Wait for what it brings up.
void StartClick(HWND button);
bool IsChecked(HWND checkBox);

// --- List boxes (with LBS_HASSTRINGS) --------------------------------------

std::vector<std::string> ListRows(HWND list);
std::vector<int> SelectedRows(HWND list);
// Sets the rows' selection flags, then tells the list's parent that the
// selection changed, as the list does after a user's click.
void SelectRows(HWND list, const std::vector<int>& rows, bool selected = true);

// --- Combo boxes (with CBS_HASSTRINGS) -------------------------------------

std::vector<std::string> ComboItems(HWND combo);
int ComboSelection(HWND combo);  // -1 when none
// Picks the item with that text and tells the parent, as a pick from the
// opened list does.
void PickComboItem(HWND combo, const std::string& item);

// --- Edit fields -------------------------------------------------------------

void TypeText(HWND edit, const std::string& text);

// --- Modal windows ---------------------------------------------------------

struct ShownMessage {
    HWND window = nullptr;
    std::string title;
    std::string text;
};
// A message box of the program: its title and its text.
ShownMessage WaitForMessage(const Program& program, Limit limit = kDefaultLimit);
// The message boxes the program shows now.
std::vector<ShownMessage> OpenMessages(const Program& program);
// Presses OK (IDOK) and waits until the box or dialog has closed.
void PressOk(HWND dialog, Limit limit = kDefaultLimit);
// Waits for a message box, presses its OK and returns what it showed.
ShownMessage AnswerMessage(const Program& program, Limit limit = kDefaultLimit);
// One of the system's open or save dialogs, shown by the program.
HWND WaitForFileDialog(const Program& program, Limit limit = kDefaultLimit);
// The text of the dialog's file-name field: the name it proposes, until typed over.
std::string FileDialogName(HWND dialog);
// Types path into the dialog's file-name field and presses OK.
void AnswerFileDialog(HWND dialog, const std::string& path, Limit limit = kDefaultLimit);

// --- The end -----------------------------------------------------------------

// Closes the window as its close button would and returns the program's exit code.
DWORD CloseAndWait(const Program& program, HWND window, Limit limit = kDefaultLimit);

}  // namespace robot
