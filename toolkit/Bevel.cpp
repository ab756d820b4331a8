#include "toolkit/Bevel.h"

void TBevel::Paint(TCanvas& canvas) {
    // A lowered line: the shadow colour, with the highlight just below it.
    canvas.SetPenColor(kSystemColorFlag | COLOR_BTNSHADOW);
    canvas.MoveTo(0, 0);
    canvas.LineTo(width_, 0);
    canvas.SetPenColor(kSystemColorFlag | COLOR_BTNHIGHLIGHT);
    canvas.MoveTo(0, 1);
    canvas.LineTo(width_, 1);
}
