#include "toolkit/ListBox.h"

TCreateParams TListBox::CreateParams() const {
    return {"LISTBOX",
            LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL |
                WS_TABSTOP,
            WS_EX_CLIENTEDGE};
}

int TListBox::Count() const {
    return static_cast<int>(Send(LB_GETCOUNT));
}

std::string TListBox::Item(int index) const {
    const LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got =
        Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return text;
}

void TListBox::Add(const std::string& text) {
    Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TListBox::Clear() {
    Send(LB_RESETCONTENT);
}

void TListBox::BeginUpdate() {
    if (updateDepth_++ > 0) return;
    countBeforeUpdate_ = Count();
    topBeforeUpdate_ = TopIndex();
    Send(WM_SETREDRAW, FALSE);
}

void TListBox::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    Send(WM_SETREDRAW, TRUE);
    // The frame holds the scroll bar, which changes only with the rows or the
    // view; repainting it costs some 20 ms under Wine, more than the rows.
    UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    if (Count() != countBeforeUpdate_ || TopIndex() != topBeforeUpdate_) flags |= RDW_FRAME;
    RedrawWindow(handle_, nullptr, nullptr, flags);
}

bool TListBox::Selected(int index) const {
    return Send(LB_GETSEL, static_cast<WPARAM>(index)) > 0;
}

void TListBox::SetSelected(int index, bool selected) {
    // LB_SETSEL also moves the caret to the row and scrolls it into view,
    // which makes a walk over many rows slow; a range of one row does not.
    // Its row numbers are 16-bit.
    if (index >= 0 && index <= 0xFFFF)
        Send(LB_SELITEMRANGE, selected, MAKELPARAM(index, index));
    else
        Send(LB_SETSEL, selected, static_cast<LPARAM>(index));
}

int TListBox::SelCount() const {
    const LRESULT count = Send(LB_GETSELCOUNT);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

int TListBox::ItemIndex() const {
    return static_cast<int>(Send(LB_GETCARETINDEX));
}

void TListBox::SetItemIndex(int index) {
    if (ItemIndex() != index) Send(LB_SETCARETINDEX, static_cast<WPARAM>(index));
}

int TListBox::TopIndex() const {
    return static_cast<int>(Send(LB_GETTOPINDEX));
}

void TListBox::SetTopIndex(int index) {
    Send(LB_SETTOPINDEX, static_cast<WPARAM>(index));
}

void TListBox::CommandNotify(WORD code) {
    // The user changed the selection with the mouse or the keyboard.
    if (code == LBN_SELCHANGE) Click();
}

void TListBox::DrawItem(const DRAWITEMSTRUCT& item) {
    DrawOwnerItem(*this, item, canvas_, OnDrawItem);
}

void TListBox::MeasureItem(MEASUREITEMSTRUCT& item) {
    item.itemHeight = static_cast<UINT>(ItemHeight);
}
