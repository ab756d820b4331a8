/*
 * Runs the main window on the test's thread while a DialogWatcher thread polls for that thread's
 * dialogs and answers them, because a modal dialog holds up the test's thread until it closes.
 * SetUp builds the form unless createInSetUp_ is false; TearDown drops it and checks that its
 * hints went with it. The static TFileDialog::Hook and _Form1 outlive a single test, so they are
 * reset between tests. The registry helpers create and delete App Paths keys in the same 32-bit
 * view.
 */
#include "WindowTest.h"

#include <commctrl.h>

#include <chrono>

void Pump() {
    Application.ProcessMessages();
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump();
        Sleep(5);
    }
    return true;
}

// Handles no messages while it waits: on the window's own thread, a condition that depends on the
// window could never come true.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangLimitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(5);
    }
    return true;
}

std::string WindowText(HWND wnd) {
    char text[4096] = "";
    // WM_GETTEXT works across threads, where GetWindowText may not.
    SendMessageA(wnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

bool IsFileDialog(HWND dialog) {
    return FindWindowExA(dialog, nullptr, "ComboBox", nullptr) != nullptr ||
           GetDlgItem(dialog, 0x47C /* cmb13 */) != nullptr;
}

void AnswerFileDialog(HWND dialog, const std::string& path) {
    // The explorer-style dialog's name field is the edit inside cmb13 (edt1 in the old style).
    HWND field = nullptr;
    if (HWND combo = GetDlgItem(dialog, 0x47C))
        field = FindWindowExA(combo, nullptr, "Edit", nullptr);
    if (!field) field = GetDlgItem(dialog, 0x480 /* edt1 */);
    if (!field) field = GetDlgItem(dialog, 0x47C);
    // Sent, so the name is in place before OK arrives; OK is posted, so the caller does not wait
    // while the dialog closes.
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Must be constructed on the thread whose dialogs it answers, as that thread's id is taken here.
// thread_ is the last member declared, so Watch() starts with the mutex, flag and lists ready.
DialogWatcher::DialogWatcher(Answer answer)
    : uiThread_(GetCurrentThreadId()), answer_(std::move(answer)), thread_([this] { Watch(); }) {}

DialogWatcher::~DialogWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<std::string> DialogWatcher::Texts() const {
    std::vector<std::string> texts;
    for (const SeenDialog& d : Seen()) texts.push_back(d.text);
    return texts;
}

namespace {

// Windows calls it with its own calling convention (stdcall in the 32-bit build).
BOOL CALLBACK CollectDialog(HWND wnd, LPARAM found) {
    char cls[32] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    // A dialog still hidden is not collected, so it is not marked handled and a later pass finds
    // it once visible.
    if (std::string(cls) == "#32770" && IsWindowVisible(wnd))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(wnd);
    return TRUE;
}

}  // namespace

void DialogWatcher::Watch() {
    while (!stop_) {
        std::vector<HWND> dialogs;
        EnumThreadWindows(uiThread_, CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
        for (HWND dialog : dialogs) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // A dialog may stay open over several 20 ms passes; this keeps it from being
                // recorded and answered twice.
                if (std::find(handled_.begin(), handled_.end(), dialog) != handled_.end()) continue;
                handled_.push_back(dialog);
            }
            SeenDialog seen;
            seen.title = WindowText(dialog);
            if (HWND message = GetDlgItem(dialog, 0xFFFF)) seen.text = WindowText(message);
            for (int iconId : {0x14, 0x440}) {
                HWND icon = GetDlgItem(dialog, iconId);
                // Set for whatever icon the control holds; the kind of icon is not examined.
                if (icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0) seen.errorIcon = true;
            }
            {
                // Recorded before the answer, so the entry is there when the dialog's caller
                // resumes. The lock is released before answer_ runs, so a handler may call Seen().
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(seen);
            }
            if (!answer_ || !answer_(dialog))
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        }
        Sleep(20);
    }
}

void WindowTest::SetUp() {
    // The static makes this run once per process, at the first test's SetUp.
    static const bool initialized = (Application.Initialize(), true);
    (void)initialized;
    TFileDialog::Hook = nullptr;
    if (createInSetUp_) CreateWindow_();
}

void WindowTest::CreateWindow_() {
    owner_ = std::make_unique<TComponent>();
    form = owner_->Create<T_Form1>();
    _Form1 = form;
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump();
}

void WindowTest::TearDown() {
    TFileDialog::Hook = nullptr;
    // Does nothing when no window was created. form keeps its old value, so it must not be used
    // afterwards.
    owner_.reset();
    _Form1 = nullptr;
    Pump();
    // The tooltip is the application's and outlives every form; the hints of
    // a form that is gone must not.
    EXPECT_EQ(SendMessageA(Application.HintWindow(), TTM_GETTOOLCOUNT, 0, 0), 0)
        << "hints left in the tooltip by a form that is gone";
}

void WindowTest::OpenThroughButton(const std::string& path) {
    TFileDialog::Hook = [path](TFileDialog& dialog) {
        dialog.FileName = path;
        return true;
    };
    Click(form->Button1);
    TFileDialog::Hook = nullptr;
}

void WindowTest::Click(TWinControl* control) {
    // Sent, so the click handler, even a whole extraction run, has finished on return; Pump() then
    // handles what it left queued.
    SendMessageA(control->Handle(), BM_CLICK, 0, 0);
    Pump();
}

namespace {

const std::string kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

}  // namespace

ScopedAppPathKey::ScopedAppPathKey(const std::string& program, const std::string& value, DWORD type)
    : key_(kAppPaths + program) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0,
                    KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    if (type == REG_NONE) {
        // The key alone, without a default value.
    } else if (type == REG_DWORD) {
        const DWORD number = 42;
        RegSetValueExA(key, "", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                       sizeof number);
    } else {
        // The size counts the closing NUL: "abc" is stored as 4 bytes.
        RegSetValueExA(key, "", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    RegCloseKey(key);
}

ScopedAppPathKey::~ScopedAppPathKey() {
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), KEY_WOW64_32KEY, 0);
}

void RemoveAppPathKeys() {
    // A key that does not exist only makes its delete fail, which is ignored, so this can run at
    // any time.
    for (const char* program : {"Heroes4.exe", "winzip.exe", "winzip32.exe"})
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, (kAppPaths + program).c_str(), KEY_WOW64_32KEY, 0);
}
