// A check box that toggles itself when clicked and then raises OnClick.
// Setting its state from code raises nothing.
#pragma once

#include "toolkit/Control.h"

class TCheckBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool Checked() const;
    void SetChecked(bool checked);
    void CommandNotify(WORD code) override;

protected:
    TCreateParams CreateParams() const override;
    void HandleCreated() override;

private:
    bool checked_ = false;  // the state until the window exists
};
