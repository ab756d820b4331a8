// A horizontal progress gauge with a single border: the bar in ForeColor on
// BackColor, the whole percentage and "%" printed in its middle. Setting the
// progress repaints it at once whenever the shown percentage changes, so it
// stays current while the program handles no messages.
#pragma once

#include "toolkit/Control.h"

class TGauge : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    TColor ForeColor = clBlue;
    TColor BackColor = clWhite;
    int MinValue = 0;
    int MaxValue = 100;

    int Progress() const { return progress_; }
    // A value outside MinValue to MaxValue shows as the nearer end.
    void SetProgress(int value);
    int PercentDone() const;
    void Paint(TCanvas& canvas) override;

private:
    int progress_ = 0;
};
