#include "toolkit/Canvas.h"

TCanvas::TCanvas(HDC dc) : dc_(dc), savedState_(SaveDC(dc)) {}

// RestoreDC deselects our pen and font before their owners delete them.
TCanvas::~TCanvas() {
    RestoreDC(dc_, savedState_);
}

void TCanvas::FillRect(const TRect& rect) {
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    const GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(brushColor_)));
    ::FillRect(dc_, &r, brush.Get());
}

void TCanvas::UseFont() {
    // A change of size or style remakes the font: never delete it while selected.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    SelectObject(dc_, Font.Handle());
    SetTextColor(dc_, ColorToRGB(Font.Color));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    UseFont();
    SetBkColor(dc_, ColorToRGB(brushColor_));
    ::TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
}

int TCanvas::TextWidth(const std::string& text) {
    UseFont();
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void TCanvas::SetPenColor(TColor color) {
    penColor_ = color;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ColorToRGB(color)));
    SelectObject(dc_, pen.Get());
    pen_ = std::move(pen);  // the previous pen is no longer selected
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    if (!pen_.Get()) SetPenColor(penColor_);
    ::LineTo(dc_, x, y);
}
