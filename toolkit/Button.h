// A push button; "&" in its caption marks the access key.
#pragma once

#include "toolkit/Control.h"

class TButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    void CommandNotify(WORD code) override;

protected:
    TCreateParams CreateParams() const override;
};
