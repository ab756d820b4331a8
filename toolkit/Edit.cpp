#include "toolkit/Edit.h"

TCreateParams TEdit::CreateParams() const {
    return {"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
}

void TEdit::HandleCreated() {
    SendMessageA(handle_, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the system allows
}

std::string TEdit::Text() const {
    if (!handle_) return caption_;
    std::string text(static_cast<size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TEdit::SetText(const std::string& text) {
    caption_ = text;
    if (handle_) SetWindowTextA(handle_, text.c_str());
}
