// A panel: a window with a lowered outer and a raised inner bevel that holds
// the other controls and paints the graphic ones in creation order.
#pragma once

#include "toolkit/Control.h"

class TPanel : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    TCreateParams CreateParams() const override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc, const RECT& update);
};
