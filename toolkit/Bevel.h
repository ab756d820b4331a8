// A bevel drawn as a single lowered line along its top edge.
#pragma once

#include "toolkit/Control.h"

class TBevel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Paint(TCanvas& canvas) override;
};
