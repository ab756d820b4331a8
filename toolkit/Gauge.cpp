#include "toolkit/Gauge.h"

#include <algorithm>
#include <string>

int TGauge::PercentDone() const {
    if (MaxValue <= MinValue) return 0;
    return static_cast<int>(100LL * (progress_ - MinValue) / (MaxValue - MinValue));
}

void TGauge::SetProgress(int value) {
    value = std::clamp(value, MinValue, MaxValue);
    if (value == progress_) return;
    const int shownBefore = PercentDone();
    progress_ = value;
    if (PercentDone() != shownBefore) Repaint();
}

void TGauge::Paint(TCanvas& canvas) {
    const HDC dc = canvas.Handle();
    // Single border.
    canvas.SetBrushColor(clBlack);
    canvas.FillRect({0, 0, width_, height_});
    const RECT inner{1, 1, width_ - 1, height_ - 1};
    const int span = MaxValue - MinValue;
    const int barRight =
        inner.left + (span > 0 ? static_cast<int>(static_cast<long long>(inner.right - inner.left) *
                                                  (progress_ - MinValue) / span)
                               : 0);
    const RECT bar{inner.left, inner.top, barRight, inner.bottom};
    const RECT rest{barRight, inner.top, inner.right, inner.bottom};
    canvas.SetBrushColor(ForeColor);
    canvas.FillRect({bar.left, bar.top, bar.right, bar.bottom});
    canvas.SetBrushColor(BackColor);
    canvas.FillRect({rest.left, rest.top, rest.right, rest.bottom});

    // The percentage in the middle: in the bar's colour over the background,
    // in the background's colour over the bar.
    const std::string text = std::to_string(PercentDone()) + "%";
    SetBkMode(dc, TRANSPARENT);
    const SelectedObject font(dc, Font.Handle());
    RECT textRect = inner;
    for (const auto& [part, color] : {std::pair{rest, ForeColor}, std::pair{bar, BackColor}}) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        SetTextColor(dc, ColorToRGB(color));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        RestoreDC(dc, saved);
    }
}
