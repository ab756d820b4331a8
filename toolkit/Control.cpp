#include "toolkit/Control.h"

#include <stdexcept>
#include <unordered_set>

#include "toolkit/Application.h"

namespace {

UINT_PTR NextControlId = 100;

// Every control of this layer whose window may exist. A window names its
// control in GWLP_USERDATA, the application's slot on the system's own
// controls too, which is read without a round trip to the window server (a
// window property costs one per message under Wine). Other code may use that
// slot on its windows, and a notification can name any window, so a value is
// taken for a control only when it is one of these.
std::unordered_set<const TWinControl*>& LiveControls() {
    // Never destroyed: a control may outlive the other statics.
    static auto* controls = new std::unordered_set<const TWinControl*>;
    return *controls;
}

void SetControlOf(HWND wnd, TWinControl* control) {
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
}

RECT ToRECT(const TRect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

}  // namespace

// ---- TControl

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect old = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(old);
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    EnabledChanged();
}

void TControl::SetCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    CaptionChanged();
}

void TControl::Click() {
    if (OnClick) Application.Invoke([this] { OnClick(this); });
}

// ---- TGraphicControl

void TGraphicControl::Invalidate() {
    if (!parent_ || !parent_->Handle()) return;
    const RECT r = ToRECT(BoundsRect());
    InvalidateRect(parent_->Handle(), &r, FALSE);
}

void TGraphicControl::Repaint() {
    if (!parent_ || !parent_->Handle()) return;
    const RECT r = ToRECT(BoundsRect());
    RedrawWindow(parent_->Handle(), &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TGraphicControl::BoundsChanged(const TRect& old) {
    if (!parent_ || !parent_->Handle()) return;
    const RECT r = ToRECT(old);
    InvalidateRect(parent_->Handle(), &r, FALSE);
    Invalidate();
}

// ---- TWinControl

TWinControl::~TWinControl() {
    if (handle_ && IsWindow(handle_)) {
        // The application's tooltip outlives every form: without this it would
        // keep a tool for every hinted control of every form ever made.
        Application.RemoveHint(handle_);
        SetControlOf(handle_, nullptr);
        DestroyWindow(handle_);
    }
    LiveControls().erase(this);
}

TWinControl* TWinControl::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
    if (!control || !LiveControls().contains(control) || control->handle_ != wnd) return nullptr;
    return control;
}

HWND TWinControl::ParentHandle() const {
    return parent_ ? parent_->Handle() : nullptr;
}

void TWinControl::SetParent(TWinControl* parent) {
    TControl::SetParent(parent);
    CreateHandle();
}

void TWinControl::CreateHandle() {
    const TCreateParams params = CreateParams();
    DWORD style = params.Style;
    if (parent_) style |= WS_CHILD;
    if (visible_) style |= WS_VISIBLE;
    if (!enabled_) style |= WS_DISABLED;
    id_ = parent_ ? NextControlId++ : 0;
    LiveControls().insert(this);
    handle_ = CreateWindowExA(params.ExStyle, params.ClassName, caption_.c_str(), style, left_,
                              top_, width_, height_, ParentHandle(), reinterpret_cast<HMENU>(id_),
                              GetModuleHandleA(nullptr), this);
    if (!handle_)
        throw std::runtime_error(std::string("Cannot create a window of class ") +
                                 params.ClassName);
    SetControlOf(handle_, this);  // our own classes have it from WM_NCCREATE on
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle()), FALSE);
    HandleCreated();
}

void TWinControl::SetFocus() {
    if (handle_) ::SetFocus(handle_);
}

void TWinControl::BoundsChanged(const TRect&) {
    if (handle_)
        SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::VisibleChanged() {
    if (handle_) ShowWindow(handle_, visible_ ? SW_SHOW : SW_HIDE);
}

void TWinControl::EnabledChanged() {
    if (handle_) EnableWindow(handle_, enabled_);
}

void TWinControl::CaptionChanged() {
    if (handle_) SetWindowTextA(handle_, caption_.c_str());
}

HBRUSH TWinControl::ControlColor(HDC dc) {
    SetTextColor(dc, ColorToRGB(Font.Color));
    SetBkColor(dc, ColorToRGB(Color));
    if (!brush_.Get()) brush_.Reset(CreateSolidBrush(ColorToRGB(Color)));
    return brush_.Get();
}

bool TWinControl::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND:
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                child->CommandNotify(HIWORD(wParam));
                result = 0;
                return true;
            }
            return false;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (TWinControl* child = FromHandle(item->hwndItem)) {
                child->DrawItem(*item);
                result = TRUE;
                return true;
            }
            return false;
        }
        case WM_MEASUREITEM: {
            // Sent while the child is being created, before its window is known: find it by id.
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            for (TControl* c : controls_) {
                auto* child = dynamic_cast<TWinControl*>(c);
                if (child && child->id_ == item->CtlID) {
                    child->MeasureItem(*item);
                    result = TRUE;
                    return true;
                }
            }
            return false;
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                if (HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam))) {
                    result = reinterpret_cast<LRESULT>(brush);
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void TWinControl::PaintGraphicControls(HDC dc, const RECT& update) {
    for (TControl* c : controls_) {
        auto* graphic = dynamic_cast<TGraphicControl*>(c);
        if (!graphic || !graphic->Visible()) continue;
        const RECT bounds = ToRECT(graphic->BoundsRect());
        RECT overlap;
        if (!IntersectRect(&overlap, &bounds, &update)) continue;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        {
            TCanvas canvas(dc);
            graphic->Paint(canvas);
        }
        RestoreDC(dc, saved);
    }
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToChild(msg, wParam, lParam, result)) return result;
    return DefWindowProcA(handle_, msg, wParam, lParam);
}

LRESULT CALLBACK ControlWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = TWinControl::FromHandle(wnd);
    if (!control && msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        control = static_cast<TWinControl*>(cs->lpCreateParams);
        control->handle_ = wnd;
        SetControlOf(wnd, control);
    }
    if (!control) return DefWindowProcA(wnd, msg, wParam, lParam);
    // No exception may cross the system's frames: the default error handling shows it here.
    try {
        return control->WndProc(msg, wParam, lParam);
    } catch (...) {
        Application.HandleException();
        return 0;
    }
}

const char* TWinControl::RegisterOwnClass(const char* name, HICON icon) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc)) return name;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
    return name;
}
