#include "toolkit/ComboBox.h"

#include "toolkit/Application.h"

TCreateParams TComboBox::CreateParams() const {
    return {"COMBOBOX",
            CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 0};
}

void TComboBox::HandleCreated() {
    // -1 is the closed box's display field, 0 the items of the opened list.
    Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ItemHeight);
    Send(CB_SETITEMHEIGHT, 0, ItemHeight);
    ApplyDroppedHeight();
}

void TComboBox::ApplyDroppedHeight() {
    if (!handle_) return;
    // Without a v6 manifest the opened list is as high as the window allows.
    const int dropped = height_ + ItemHeight * DropDownCount + 2;
    SetWindowPos(handle_, nullptr, left_, top_, width_, dropped, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::BoundsChanged(const TRect&) {
    ApplyDroppedHeight();
}

int TComboBox::Count() const {
    return static_cast<int>(Send(CB_GETCOUNT));
}

std::string TComboBox::Item(int index) const {
    const LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got =
        Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == CB_ERR ? 0 : static_cast<size_t>(got));
    return text;
}

void TComboBox::Add(const std::string& text) {
    Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int TComboBox::ItemIndex() const {
    return static_cast<int>(Send(CB_GETCURSEL));
}

void TComboBox::SetItemIndex(int index) {
    Send(CB_SETCURSEL, static_cast<WPARAM>(index));
}

std::string TComboBox::Text() const {
    return Item(ItemIndex());
}

void TComboBox::CommandNotify(WORD code) {
    if (code == CBN_SELCHANGE && OnChange) Application.Invoke([this] { OnChange(this); });
}

void TComboBox::DrawItem(const DRAWITEMSTRUCT& item) {
    DrawOwnerItem(*this, item, canvas_, OnDrawItem);
}

void TComboBox::MeasureItem(MEASUREITEMSTRUCT& item) {
    item.itemHeight = static_cast<UINT>(ItemHeight);
}
