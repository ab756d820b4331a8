#include "toolkit/Application.h"

#include <cstdio>

#include <commctrl.h>

#include <stdexcept>

#include "toolkit/Form.h"

TApplication Application;

std::string TitleFromProgramPath(const std::string& path) {
    std::string name = path.substr(path.find_last_of("\\/:") + 1);
    name = name.substr(0, name.find('.'));
    if (name.size() > 1) CharLowerBuffA(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

void TApplication::Initialize() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    title_ = TitleFromProgramPath(path);

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    // A hidden window that stands for the application, as the owner of what
    // it starts; it never shows.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TApplication";
    RegisterClassA(&wc);
    handle_ = CreateWindowExA(0, "TApplication", title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, wc.hInstance, nullptr);

    hintWindow_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  handle_, nullptr, wc.hInstance, nullptr);
    // A "\r" in a hint starts a new line: tooltips break lines only with a width set.
    SendMessageA(hintWindow_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_) mainForm_ = form;
}

void TApplication::FormDestroyed(TForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

bool TApplication::DispatchOne(MSG& msg) {
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return false;
    }
    // The hint window learns where the mouse is from the loop, before the
    // form's dialog handling dispatches the message.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && hinted_.contains(msg.hwnd))
        SendMessageA(hintWindow_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    HWND form = mainForm_ ? mainForm_->Handle() : nullptr;
    // Tab, arrow and access keys move between the form's controls as in a dialog.
    if (form && IsDialogMessageA(form, &msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    MSG msg;
    while (!terminated_) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            terminated_ = true;
            break;
        }
        DispatchOne(msg);
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!DispatchOne(msg)) {
            // Leave the quit message for the outer loop as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

void TApplication::ClearTerminated() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    terminated_ = false;
}

HWND TApplication::DialogOwner() const {
    HWND form = mainForm_ ? mainForm_->Handle() : nullptr;
    return form && IsWindowVisible(form) ? form : handle_;
}

void TApplication::ShowMessage(const std::string& text) {
    ::MessageBoxA(DialogOwner(), text.c_str(), title_.c_str(), MB_OK);
}

void TApplication::ShowException(const std::string& text) {
    std::string shown = text;
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
    if (::MessageBoxA(DialogOwner(), shown.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP) != 0)
        return;
    // No box could be shown (no display, say): the text goes where a
    // program started from a console or a test can still read it.
    std::fprintf(stderr, "%s: %s (the error box could not be shown: error %lu)\n", title_.c_str(),
                 shown.c_str(), GetLastError());
    std::fflush(stderr);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::Invoke(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        HandleException();
    }
}

void TApplication::AddHint(HWND control, const std::string& hint) {
    std::string text;
    for (char c : hint) {
        text += c;
        if (c == '\r') text += '\n';
    }
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;  // understood by every version of the control
    // No TTF_SUBCLASS: the tooltip's subclass sees every message of the
    // control, and under Wine it costs some 160 us a message; the message
    // loop passes it the mouse messages instead.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = text.data();
    SendMessageA(hintWindow_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    hinted_.insert(control);
}

void TApplication::RemoveHint(HWND control) {
    if (!hintWindow_ || !hinted_.contains(control)) return;
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageA(hintWindow_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    hinted_.erase(control);
}
