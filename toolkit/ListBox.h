// An owner-drawn list box with fixed row height, extended multiple selection
// and integral height, not sorted. Rows are kept as strings, so assistive
// technology and other programs can read them (LB_GETTEXT).
#pragma once

#include <string>

#include "toolkit/Control.h"
#include "toolkit/OwnerDraw.h"

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner) : TWinControl(owner) { Color = clWindow; }

    int ItemHeight = 14;
    TDrawItemEvent OnDrawItem;
    // The drawing surface, valid while OnDrawItem runs.
    TCanvas* Canvas() const { return canvas_; }

    int Count() const;
    std::string Item(int index) const;
    void Add(const std::string& text);
    void Clear();
    // While an update is open (they nest) the list does not repaint; the last
    // EndUpdate repaints it once, at once.
    void BeginUpdate();
    void EndUpdate();

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    // The caret row: the row with the keyboard focus, independent of the selection.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int TopIndex() const;
    void SetTopIndex(int index);

    void CommandNotify(WORD code) override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void MeasureItem(MEASUREITEMSTRUCT& item) override;

protected:
    TCreateParams CreateParams() const override;

private:
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(handle_, msg, wParam, lParam);
    }
    TCanvas* canvas_ = nullptr;
    int updateDepth_ = 0;
    int countBeforeUpdate_ = 0, topBeforeUpdate_ = 0;
};
