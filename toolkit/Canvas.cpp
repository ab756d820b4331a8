#include "toolkit/Canvas.h"

TCanvas::TCanvas(HDC dc) : dc_(dc), savedState_(SaveDC(dc)) {}

// RestoreDC deselects our pen and font before their owners delete them.
TCanvas::~TCanvas() {
    RestoreDC(dc_, savedState_);
}

// Brush and pen are the DC's own, recoloured: nothing to make or delete per row.
void TCanvas::FillRect(const TRect& rect) {
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    SetDCBrushColor(dc_, ColorToRGB(brushColor_));
    ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TCanvas::UseFont() {
    // Selecting a font is not free: select only a change of size or style.
    const HFONT font = Font.Handle();
    if (GetCurrentObject(dc_, OBJ_FONT) != font) SelectObject(dc_, font);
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
    penSet_ = true;
    SelectObject(dc_, GetStockObject(DC_PEN));  // solid, 1 pixel
    SetDCPenColor(dc_, ColorToRGB(color));
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    if (!penSet_) SetPenColor(penColor_);
    ::LineTo(dc_, x, y);
}
