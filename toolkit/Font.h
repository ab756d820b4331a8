// A font as the design describes it (face, point size, bold, colour), and the
// GDI font for its face, size and style.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/Colors.h"

class TFont {
public:
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = clWindowText;

    // The GDI font for the current face, size and style. Fonts are shared and
    // kept for the program's life: a program uses a handful, a row drawn
    // switches between them several times, and a font never goes away while a
    // window or a device context still uses it.
    HFONT Handle() const;
};

// Pixel height of a point size on the screen (8 pt is 11 pixels at 96 dpi).
int PointsToPixels(int points);
