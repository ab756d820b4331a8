#include "toolkit/Label.h"

UINT TLabel::DrawFlags() const {
    // Captions are shown as they are: a path may well hold an ampersand.
    UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (Alignment == TAlignment::Center) flags |= DT_CENTER;
    if (Alignment == TAlignment::Right) flags |= DT_RIGHT;
    return flags;
}

void TLabel::SetParent(TWinControl* parent) {
    TGraphicControl::SetParent(parent);
    AdjustBounds();
}

void TLabel::CaptionChanged() {
    AdjustBounds();
    TGraphicControl::CaptionChanged();
}

void TLabel::AdjustBounds() {
    if (!AutoSize) return;
    const WindowDC screen(nullptr);
    const SelectedObject font(screen.Get(), Font.Handle());
    RECT r{0, 0, 0, 0};
    DrawTextA(screen.Get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
              DrawFlags() | DT_CALCRECT);
    // A bitmap font made bold by the system draws one column beyond the
    // measured text; make room for it so that the last glyph is not cut.
    TEXTMETRICA tm{};
    GetTextMetricsA(screen.Get(), &tm);
    if (!caption_.empty()) r.right += tm.tmOverhang;
    if (r.right != width_ || r.bottom != height_) SetBounds(left_, top_, r.right, r.bottom);
}

void TLabel::Paint(TCanvas& canvas) {
    const HDC dc = canvas.Handle();
    RECT r{0, 0, width_, height_};
    if (!Transparent) {
        canvas.SetBrushColor(Color);
        canvas.FillRect({0, 0, width_, height_});
    }
    SetBkMode(dc, TRANSPARENT);
    const SelectedObject font(dc, Font.Handle());
    SetTextColor(dc, ColorToRGB(Font.Color));
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, DrawFlags());
}
