#include "toolkit/CheckBox.h"

TCreateParams TCheckBox::CreateParams() const {
    return {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
}

void TCheckBox::HandleCreated() {
    SetChecked(checked_);
}

bool TCheckBox::Checked() const {
    return handle_ ? SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void TCheckBox::SetChecked(bool checked) {
    checked_ = checked;
    if (handle_) SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::CommandNotify(WORD code) {
    if (code == BN_CLICKED) Click();
}
