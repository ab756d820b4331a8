#include "toolkit/Button.h"

TCreateParams TButton::CreateParams() const {
    return {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
}

void TButton::CommandNotify(WORD code) {
    if (code == BN_CLICKED) Click();
}
