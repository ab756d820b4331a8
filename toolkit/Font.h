// A font as the design describes it (face, point size, bold, colour), and the
// GDI font made from it on demand.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/Colors.h"
#include "toolkit/GdiHandles.h"

class TFont {
public:
    TFont() = default;
    // Copies the settings; each font makes its own GDI handle.
    TFont(const TFont& other) { Assign(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }
    void Assign(const TFont& other) {
        Name = other.Name;
        Size = other.Size;
        Bold = other.Bold;
        Color = other.Color;
    }

    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = clWindowText;

    // A GDI font for the current settings, remade only when they change.
    HFONT Handle() const;

private:
    mutable GdiObject<HFONT> handle_;
    mutable std::string madeName_;
    mutable int madeSize_ = 0;
    mutable bool madeBold_ = false;
};

// Pixel height of a point size on the screen (8 pt is 11 pixels at 96 dpi).
int PointsToPixels(int points);
