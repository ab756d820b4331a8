// A label: a text painted by its parent, transparent or opaque, aligned left,
// centred or right, either fixed in size (longer text is cut off) or growing
// with its text.
#pragma once

#include "toolkit/Control.h"

class TLabel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    enum class TAlignment { Left, Center, Right };
    TAlignment Alignment = TAlignment::Left;
    bool Transparent = false;
    bool AutoSize = false;

    void SetParent(TWinControl* parent) override;
    void Paint(TCanvas& canvas) override;

protected:
    void CaptionChanged() override;

private:
    void AdjustBounds();
    UINT DrawFlags() const;
};
