// Reads back the pixels a window shows: a copy of its client area, taken
// from the window's own device context after it has painted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Colors.h"

struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> data;  // row by row from the top, as 0x00BBGGRR

    COLORREF At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    // The rightmost / leftmost x in [x0, x1) of rows [y0, y1) whose pixel has
    // the colour; -1 when there is none.
    int RightmostOf(COLORREF color, int x0, int x1, int y0, int y1) const;
    int LeftmostOf(COLORREF color, int x0, int x1, int y0, int y1) const;
    int Count(COLORREF color, int x0, int x1, int y0, int y1) const;
    // The region as a mask: true where the pixel has the colour.
    std::vector<bool> Mask(COLORREF color, int x0, int x1, int y0, int y1) const;
    bool SavePng(const std::string& path) const;  // for looking at a failure; BMP really
};

// The client area of the window as it is on screen now.
Pixels CaptureClient(HWND wnd);
// The whole window, its frame (border, scroll bars) included.
Pixels CaptureWindow(HWND wnd);

// How a text looks in a font on a plain background: the mask of its ink,
// for comparing with what a window drew.
std::vector<bool> TextInk(const std::string& text, const char* face, int points, bool bold,
                          int width, int height);
