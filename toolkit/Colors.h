// Colours as the design writes them: 0x00BBGGRR, or a system colour.
#pragma once

#include <windows.h>

#include <cstdint>

using TColor = uint32_t;

// System colours carry this flag and the COLOR_ index in their low byte.
constexpr TColor kSystemColorFlag = 0x80000000u;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clGray = 0x00808080;
constexpr TColor clBtnFace = kSystemColorFlag | COLOR_BTNFACE;
constexpr TColor clWindow = kSystemColorFlag | COLOR_WINDOW;
constexpr TColor clWindowText = kSystemColorFlag | COLOR_WINDOWTEXT;

// The COLORREF to hand to GDI.
inline COLORREF ColorToRGB(TColor color) {
    return (color & kSystemColorFlag) ? GetSysColor(static_cast<int>(color & 0xFF))
                                      : static_cast<COLORREF>(color);
}
