// An owner-drawn drop-down list (not editable) with fixed item height, not
// sorted, items kept as strings. OnChange follows every pick by the user,
// with the mouse or the keyboard; setting the item from code raises nothing.
#pragma once

#include <string>

#include "toolkit/Control.h"
#include "toolkit/OwnerDraw.h"

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner) : TWinControl(owner) { Color = clWindow; }

    int ItemHeight = 14;
    int DropDownCount = 8;  // items the opened list shows
    TNotifyEvent OnChange;
    TDrawItemEvent OnDrawItem;
    TCanvas* Canvas() const { return canvas_; }

    int Count() const;
    std::string Item(int index) const;
    void Add(const std::string& text);
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The text of the selected item.
    std::string Text() const;

    void CommandNotify(WORD code) override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void MeasureItem(MEASUREITEMSTRUCT& item) override;

protected:
    TCreateParams CreateParams() const override;
    void HandleCreated() override;
    void BoundsChanged(const TRect& old) override;

private:
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(handle_, msg, wParam, lParam);
    }
    // The window's height includes the opened list.
    void ApplyDroppedHeight();
    TCanvas* canvas_ = nullptr;
};
