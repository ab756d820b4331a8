// A drawing surface over a device context, for the draw-item handlers:
// brush and fill, font colour, size and style, text width and output, pen and
// lines. It puts the DC's original objects and settings back when it ends.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/Colors.h"
#include "toolkit/Font.h"

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TCanvas {
public:
    explicit TCanvas(HDC dc);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return dc_; }

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color) { brushColor_ = color; }
    void FillRect(const TRect& rect);

    // Face and colour come from here; size and style are set per text.
    TFont Font;
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);

    void SetPenColor(TColor color);
    void MoveTo(int x, int y);
    // A 1-pixel solid line up to, not including, the end point.
    void LineTo(int x, int y);

private:
    void UseFont();

    HDC dc_;
    int savedState_;
    TColor brushColor_ = clWhite;
    TColor penColor_ = clBlack;
    bool penSet_ = false;
};
