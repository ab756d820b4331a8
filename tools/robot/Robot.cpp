// The robot's calls: processes, window search across desktops, and the
// messages each kind of control understands from another process.
#include "Robot.h"

#include <tlhelp32.h>

#include <algorithm>
#include <thread>

namespace robot {

namespace {

// How long a single message may take to be answered before the program counts as hung.
constexpr UINT kAnswerMs = 30'000;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::string SystemMessage(DWORD code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, sizeof text, nullptr);
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return "error " + std::to_string(code) + (s.empty() ? "" : " (" + s + ")");
}

std::string Seconds(Limit limit) {
    return std::to_string(limit.count() / 1000) + "." + std::to_string(limit.count() % 1000 / 100) +
           " s";
}

// A message to a window of another process, which must answer in time.
LRESULT Send(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, const char* what,
             bool wide = false) {
    DWORD_PTR result = 0;
    const LRESULT answered =
        wide ? SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result)
             : SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result);
    if (!answered)
        throw Failure(std::string("no answer to ") + what + " (" + SystemMessage(GetLastError()) +
                      ")");
    return static_cast<LRESULT>(result);
}

// Reads one row of a list or combo box (LB_GETTEXT, CB_GETLBTEXT) in the ANSI code page.
// Wine answers the A form of these across processes with UTF-16 text, twice
// the bytes the caller's buffer was sized for, so the robot asks in UTF-16.
std::string ReadRow(HWND control, UINT lengthMsg, UINT textMsg, WPARAM row, const char* what) {
    const LRESULT length = Send(control, lengthMsg, row, 0, what, true);
    if (length < 0) throw Failure(std::string(what) + ": no row " + std::to_string(row));
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got =
        Send(control, textMsg, row, reinterpret_cast<LPARAM>(wide.data()), what, true);
    if (got < 0) throw Failure(std::string(what) + ": no row " + std::to_string(row));
    wide.resize(static_cast<size_t>(std::min(got, length)));
    if (wide.empty()) return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), bytes,
                        nullptr, nullptr);
    return text;
}

void Post(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, const char* what) {
    if (!PostMessageA(window, msg, wParam, lParam))
        throw Failure(std::string("cannot post ") + what + ": " + SystemMessage(GetLastError()));
}

std::string Describe(HWND window) {
    return ClassOf(window) + " \"" + TextOf(window) + "\"";
}

// A user cannot press what is hidden or greyed out.
void CheckUsable(HWND control, const char* action) {
    if (!IsWindow(control))
        throw Failure(std::string("cannot ") + action + ": the control is gone");
    if (!IsShown(control))
        throw Failure(std::string("cannot ") + action + " " + Describe(control) + ": it is hidden");
    if (!IsEnabled(control))
        throw Failure(std::string("cannot ") + action + " " + Describe(control) +
                      ": it is disabled");
}

// Tells a control's parent what the control itself reports after a user's action.
void Notify(HWND control, WORD code, const char* what) {
    const WPARAM command = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code);
    Send(GetParent(control), WM_COMMAND, command, reinterpret_cast<LPARAM>(control), what);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct WindowSearch {
    DWORD processId;
    std::vector<HWND>* found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsShown(window) &&
        std::find(search->found->begin(), search->found->end(), window) == search->found->end())
        search->found->push_back(window);
    return TRUE;
}

// Wine's virtual desktop is a desktop of its own: EnumWindows sees only the robot's.
BOOL CALLBACK CollectDesktop(LPSTR name, LPARAM param) {
    if (HDESK desktop = OpenDesktopA(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE)) {
        EnumDesktopWindows(desktop, CollectWindow, param);
        CloseDesktop(desktop);
    }
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// Stops at the first child that still has something to paint.
BOOL CALLBACK FindPendingPaint(HWND child, LPARAM pending) {
    *reinterpret_cast<bool*>(pending) = GetUpdateRect(child, nullptr, FALSE) != FALSE;
    return !*reinterpret_cast<bool*>(pending);
}

HWND FindTopWindow(const Program& program, const std::function<bool(HWND)>& match) {
    for (HWND window : TopWindows(program))
        if (match(window)) return window;
    return nullptr;
}

}  // namespace

std::string WindowsPath(const std::string& path) {
    char full[MAX_PATH * 2] = "";
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) throw Failure("not a usable path: " + path);
    return full;
}

// --- Program -------------------------------------------------------------------

Program::Program(HANDLE process, DWORD id, std::string name)
    : process_(process), id_(id), name_(std::move(name)) {}

Program::Program(Program&& other) noexcept
    : process_(other.process_),
      id_(other.id_),
      name_(std::move(other.name_)),
      detached_(other.detached_) {
    other.process_ = nullptr;
}

Program::~Program() {
    if (!process_) return;
    // A failed scenario must not leave its program behind to hold up the tests.
    if (!detached_ && Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5'000);
    }
    CloseHandle(process_);
}

Program Program::Start(const std::string& path, const std::string& arguments) {
    std::string commandLine = "\"" + path + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        throw Failure("cannot start " + path + ": " + SystemMessage(GetLastError()));
    CloseHandle(info.hThread);
    return Program(info.hProcess, info.dwProcessId, FileNameOf(path));
}

Program Program::Attach(const std::string& path, Limit limit) {
    const std::string wanted = Lower(WindowsPath(path));
    HANDLE found = nullptr;
    DWORD foundId = 0;
    WaitUntil(
        [&] {
            HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            if (snapshot == INVALID_HANDLE_VALUE) return false;
            PROCESSENTRY32 entry{};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32First(snapshot, &entry); more && !found;
                 more = Process32Next(snapshot, &entry)) {
                HANDLE process =
                    OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                                FALSE, entry.th32ProcessID);
                if (!process) continue;
                char image[MAX_PATH * 2] = "";
                DWORD size = sizeof image;
                if (QueryFullProcessImageNameA(process, 0, image, &size) &&
                    Lower(image) == wanted) {
                    found = process;
                    foundId = entry.th32ProcessID;
                } else {
                    CloseHandle(process);
                }
            }
            CloseHandle(snapshot);
            return found != nullptr;
        },
        "a running " + path, limit);
    return Program(found, foundId, FileNameOf(path));
}

bool Program::Running() const {
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD Program::WaitForExit(Limit limit) const {
    if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        throw Failure(name_ + " did not end within " + Seconds(limit));
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void WaitUntil(const std::function<bool()>& ready, const std::string& what, Limit limit,
               const Program* program) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ready()) return;
        if (program && !program->Running())
            throw Failure(program->Name() + " ended (exit code " +
                          std::to_string(program->WaitForExit(Limit{0})) +
                          ") while the robot waited for " + what);
        if (std::chrono::steady_clock::now() > end)
            throw Failure("gave up after " + Seconds(limit) + " waiting for " + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// --- Windows ---------------------------------------------------------------------

std::string TextOf(HWND window) {
    const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0, "WM_GETTEXTLENGTH");
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got =
        Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), "WM_GETTEXT");
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsShown(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsEnabled(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_DISABLED) == 0;
}

std::vector<HWND> TopWindows(const Program& program) {
    std::vector<HWND> found;
    WindowSearch search{program.Id(), &found};
    // Every desktop of the window station, and the robot's own in case listing them fails.
    EnumDesktopsA(GetProcessWindowStation(), CollectDesktop, reinterpret_cast<LPARAM>(&search));
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return found;
}

HWND WaitForWindow(const Program& program, const std::string& className, const std::string& title,
                   Limit limit) {
    HWND window = nullptr;
    WaitUntil(
        [&] {
            window = FindTopWindow(program, [&](HWND w) {
                return Lower(ClassOf(w)) == Lower(className) &&
                       (title.empty() || TextOf(w) == title);
            });
            return window != nullptr;
        },
        "a " + className + " window" + (title.empty() ? "" : " \"" + title + "\"") + " of " +
            program.Name(),
        limit, &program);
    return window;
}

HWND FindControl(HWND parent, const std::string& caption, const std::string& className) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (!className.empty() && Lower(ClassOf(child)) != Lower(className)) continue;
        if (!caption.empty()) {
            const std::string text = TextOf(child);
            std::string plain = text;
            std::erase(plain, '&');
            if (text != caption && plain != caption) continue;
        }
        return child;
    }
    throw Failure("no " + (className.empty() ? std::string("control") : className) +
                  (caption.empty() ? "" : " \"" + caption + "\"") + " in " + Describe(parent));
}

void WaitForIdle(HWND window, Limit limit) {
    // A sent message is handled only when the window's thread takes messages again.
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limit.count()),
                             &result))
        throw Failure("the program took no messages within " + Seconds(limit) + " (" +
                      SystemMessage(GetLastError()) + ")");
}

void WaitForGone(HWND window, const std::string& what, Limit limit) {
    WaitUntil([&] { return !IsWindow(window); }, what + " to go", limit);
}

void WaitForPaint(HWND window, Limit limit) {
    WaitUntil(
        [&] {
            if (GetUpdateRect(window, nullptr, FALSE)) return false;
            bool pending = false;
            EnumChildWindows(window, FindPendingPaint, reinterpret_cast<LPARAM>(&pending));
            return !pending;
        },
        "the window to finish painting", limit);
}

// --- Buttons and check boxes -----------------------------------------------------

void Click(HWND button) {
    CheckUsable(button, "click");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL, kAnswerMs, &result))
        throw Failure("the click on " + Describe(button) + " did not return within " +
                      Seconds(Limit{kAnswerMs}) +
                      "; a click that opens a modal window needs StartClick");
}

void StartClick(HWND button) {
    CheckUsable(button, "click");
    Post(button, BM_CLICK, 0, 0, "BM_CLICK");
}

bool IsChecked(HWND checkBox) {
    return Send(checkBox, BM_GETCHECK, 0, 0, "BM_GETCHECK") == BST_CHECKED;
}

// --- List boxes ------------------------------------------------------------------

std::vector<std::string> ListRows(HWND list) {
    const LRESULT count = Send(list, LB_GETCOUNT, 0, 0, "LB_GETCOUNT");
    if (count == LB_ERR) throw Failure("cannot count the rows of " + Describe(list));
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i)
        rows.push_back(ReadRow(list, LB_GETTEXTLEN, LB_GETTEXT, i, "LB_GETTEXT"));
    return rows;
}

std::vector<int> SelectedRows(HWND list) {
    const LRESULT count = Send(list, LB_GETCOUNT, 0, 0, "LB_GETCOUNT");
    std::vector<int> rows;
    for (int i = 0; i < count; ++i)
        if (Send(list, LB_GETSEL, static_cast<WPARAM>(i), 0, "LB_GETSEL") > 0) rows.push_back(i);
    return rows;
}

void SelectRows(HWND list, const std::vector<int>& rows, bool selected) {
    CheckUsable(list, "select rows of");
    for (int row : rows) {
        // LB_SETSEL takes row -1 as every row.
        if (row < 0 || Send(list, LB_SETSEL, selected, row, "LB_SETSEL") == LB_ERR)
            throw Failure("no row " + std::to_string(row) + " in " + Describe(list));
    }
    // The caret follows the last row a user clicks; then the list reports the change.
    if (!rows.empty())
        Send(list, LB_SETCARETINDEX, static_cast<WPARAM>(rows.back()), FALSE, "LB_SETCARETINDEX");
    Notify(list, LBN_SELCHANGE, "LBN_SELCHANGE");
}

// --- Combo boxes -------------------------------------------------------------------

std::vector<std::string> ComboItems(HWND combo) {
    const LRESULT count = Send(combo, CB_GETCOUNT, 0, 0, "CB_GETCOUNT");
    if (count == CB_ERR) throw Failure("cannot count the items of " + Describe(combo));
    std::vector<std::string> items;
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i)
        items.push_back(ReadRow(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i, "CB_GETLBTEXT"));
    return items;
}

int ComboSelection(HWND combo) {
    return static_cast<int>(Send(combo, CB_GETCURSEL, 0, 0, "CB_GETCURSEL"));
}

void PickComboItem(HWND combo, const std::string& item) {
    CheckUsable(combo, "pick from");
    const std::vector<std::string> items = ComboItems(combo);
    const auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end()) throw Failure("no item \"" + item + "\" in " + Describe(combo));
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(at - items.begin()), 0, "CB_SETCURSEL");
    Notify(combo, CBN_SELCHANGE, "CBN_SELCHANGE");
}

// --- Edit fields -------------------------------------------------------------------

void TypeText(HWND edit, const std::string& text) {
    CheckUsable(edit, "type into");
    if (!Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), "WM_SETTEXT"))
        throw Failure("the field " + Describe(edit) + " refused the text \"" + text + "\"");
}

// --- Modal windows -------------------------------------------------------------------

namespace {

bool IsMessageBox(HWND window) {
    return ClassOf(window) == "#32770" && GetDlgItem(window, 0xFFFF) != nullptr;
}

ShownMessage ReadMessageBox(HWND box) {
    return {box, TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))};
}

}  // namespace

ShownMessage WaitForMessage(const Program& program, Limit limit) {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            box = FindTopWindow(program, IsMessageBox);
            return box != nullptr;
        },
        "a message box of " + program.Name(), limit, &program);
    return ReadMessageBox(box);
}

std::vector<ShownMessage> OpenMessages(const Program& program) {
    std::vector<ShownMessage> shown;
    for (HWND window : TopWindows(program))
        if (IsMessageBox(window)) shown.push_back(ReadMessageBox(window));
    return shown;
}

void PressOk(HWND dialog, Limit limit) {
    // Wine's file dialog also has a toolbar with the id IDOK.
    HWND ok = FindWindowExA(dialog, nullptr, "Button", nullptr);
    while (ok && GetDlgCtrlID(ok) != IDOK) ok = FindWindowExA(dialog, ok, "Button", nullptr);
    if (!ok) throw Failure("no OK button in " + Describe(dialog));
    const std::string described = Describe(dialog);
    StartClick(ok);
    WaitUntil([&] { return !IsWindow(dialog) || !IsShown(dialog); },
              "the " + described + " to close", limit);
}

ShownMessage AnswerMessage(const Program& program, Limit limit) {
    const ShownMessage shown = WaitForMessage(program, limit);
    PressOk(shown.window, limit);
    return shown;
}

HWND WaitForFileDialog(const Program& program, Limit limit) {
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            dialog = FindTopWindow(program, [](HWND w) {
                return ClassOf(w) == "#32770" && (GetDlgItem(w, 0x47C) || GetDlgItem(w, 0x480));
            });
            return dialog != nullptr;
        },
        "a file dialog of " + program.Name(), limit, &program);
    return dialog;
}

namespace {

HWND FileNameField(HWND dialog) {
    // The explorer-style dialog's name field is the edit inside cmb13 (in Wine
    // a ComboBoxEx32 holding a ComboBox holding the Edit); edt1 in the old style.
    HWND field = GetDlgItem(dialog, 0x480);
    if (HWND combo = GetDlgItem(dialog, 0x47C)) field = FindControl(combo, "", "Edit");
    if (!field) throw Failure("no file-name field in " + Describe(dialog));
    return field;
}

}  // namespace

std::string FileDialogName(HWND dialog) {
    return TextOf(FileNameField(dialog));
}

void AnswerFileDialog(HWND dialog, const std::string& path, Limit limit) {
    TypeText(FileNameField(dialog), path);
    PressOk(dialog, limit);
}

// --- The end -------------------------------------------------------------------------

DWORD CloseAndWait(const Program& program, HWND window, Limit limit) {
    Post(window, WM_CLOSE, 0, 0, "WM_CLOSE");
    return program.WaitForExit(limit);
}

}  // namespace robot
