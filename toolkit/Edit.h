// A single-line edit field with no length limit.
#pragma once

#include "toolkit/Control.h"

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner) : TWinControl(owner) { Color = clWindow; }
    // The text as it stands now, typed by the user or set by the program.
    std::string Text() const;
    void SetText(const std::string& text);

protected:
    TCreateParams CreateParams() const override;
    void HandleCreated() override;
};
