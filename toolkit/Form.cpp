#include "toolkit/Form.h"

#include "toolkit/Application.h"

namespace {

constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The program's icon, from the resource named MAINICON if the program has one.
HICON ProgramIcon() {
    return LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
}

}  // namespace

TForm::TForm(TComponent* owner, const char* className) : TWinControl(owner), className_(className) {
    visible_ = false;  // shown by the message loop, not while it is being built
    RegisterOwnClass(className_, ProgramIcon());
    CreateHandle();
    Application.FormCreated(this);
}

TForm::~TForm() {
    // The controls go first, while the window they live on still exists.
    DestroyComponents();
    Application.FormDestroyed(this);
}

TCreateParams TForm::CreateParams() const {
    return {className_, kFormStyle, WS_EX_CONTROLPARENT};
}

int TForm::ClientWidth() const {
    RECT r{};
    GetClientRect(handle_, &r);
    return r.right;
}

int TForm::ClientHeight() const {
    RECT r{};
    GetClientRect(handle_, &r);
    return r.bottom;
}

void TForm::SetClientSize(int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kFormStyle, FALSE, WS_EX_CONTROLPARENT);
    SetBounds(left_, top_, r.right - r.left, r.bottom - r.top);
}

void TForm::Show() {
    visible_ = true;
    ShowWindow(handle_, SW_SHOWNORMAL);
    UpdateWindow(handle_);
    RestoreFocus();
}

void TForm::Loaded() {
    loaded_ = true;
    AlignControls();
    if (OnCreate) Application.Invoke([this] { OnCreate(this); });
}

void TForm::AlignControls() {
    for (TControl* c : controls_)
        if (c->Align == TAlign::Client) c->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TForm::RestoreFocus() {
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(handle_, savedFocus_) &&
        IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_)) {
        ::SetFocus(savedFocus_);
        return;
    }
    if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) ::SetFocus(first);
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            // Sizes reported while the design is being built are ignored.
            if (loaded_) {
                AlignControls();
                if (OnResize) Application.Invoke([this] { OnResize(this); });
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(handle_, focus)) savedFocus_ = focus;
            } else if (!HIWORD(wParam)) {
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(handle_, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_CLOSE:
            // Closing the main form ends the application; the window and its
            // controls stay alive until the program ends, so that a handler that
            // is still running (a wait for an outside program) can finish.
            ShowWindow(handle_, SW_HIDE);
            if (Application.MainForm() == this) Application.Terminate();
            return 0;
        default:
            return TWinControl::WndProc(msg, wParam, lParam);
    }
}
