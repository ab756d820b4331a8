// Controls: TControl holds what every control has (parent, bounds, visibility,
// caption, font, colour, hint, click event); TGraphicControl is painted by its
// parent and has no window of its own; TWinControl owns an HWND.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Colors.h"
#include "toolkit/Component.h"
#include "toolkit/Font.h"
#include "toolkit/GdiHandles.h"

class TWinControl;

class TControl : public TComponent {
public:
    using TComponent::TComponent;

    TWinControl* Parent() const { return parent_; }
    // Places the control on its parent; a windowed control gets its window here.
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // The design sets these before the control is placed on its parent.
    enum class TAlign { None, Client };
    TAlign Align = TAlign::None;
    TFont Font;
    TColor Color = clBtnFace;
    std::string Hint;
    bool ShowHint = false;

    TNotifyEvent OnClick;
    void Click();

protected:
    virtual void BoundsChanged(const TRect& /*old*/) {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void CaptionChanged() {}

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
};

// Drawn by its parent, in creation order, so a later one paints over an earlier one.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    virtual void Paint(TCanvas& canvas) = 0;
    // Repaints the control's area of the parent now, without waiting for messages.
    void Repaint();
    void Invalidate();

protected:
    void BoundsChanged(const TRect& old) override;
    void VisibleChanged() override { Invalidate(); }
    void CaptionChanged() override { Invalidate(); }
};

struct TCreateParams {
    const char* ClassName = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;

    HWND Handle() const { return handle_; }
    void SetParent(TWinControl* parent) override;
    void SetFocus();

    // Children in creation order; graphic ones are painted in that order.
    void InsertControl(TControl* control) { controls_.push_back(control); }

    // The control whose window this is, if it belongs to this layer.
    static TWinControl* FromHandle(HWND wnd);

    // Notifications that the parent passes back to the control that sent them.
    virtual void CommandNotify(WORD /*code*/) {}
    virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT& /*item*/) {}
    // Background brush and text colours for WM_CTLCOLOR*; null for the default.
    virtual HBRUSH ControlColor(HDC dc);

protected:
    virtual TCreateParams CreateParams() const = 0;
    // Runs once the window exists, before it is shown.
    virtual void HandleCreated() {}
    void CreateHandle();
    HWND ParentHandle() const;

    void BoundsChanged(const TRect& old) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void CaptionChanged() override;

    // Windows of our own classes (form, panel) get their messages here.
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Registers one of our own window classes, once.
    static const char* RegisterOwnClass(const char* name, HICON icon = nullptr);
    // Passes a child's notification back to the child's object.
    bool ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void PaintGraphicControls(HDC dc, const RECT& update);

    HWND handle_ = nullptr;
    UINT_PTR id_ = 0;
    std::vector<TControl*> controls_;
    GdiObject<HBRUSH> brush_;
};
