#include "toolkit/Font.h"

#include <map>
#include <tuple>

int PointsToPixels(int points) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(points, dpi, 72);
}

HFONT TFont::Handle() const {
    // Never destroyed: fonts are handed out until the program ends.
    static auto* fonts = new std::map<std::tuple<std::string, int, bool>, HFONT>;
    HFONT& font = (*fonts)[{Name, Size, Bold}];
    if (!font) {
        LOGFONTA lf{};
        lf.lfHeight = -PointsToPixels(Size);
        lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynA(lf.lfFaceName, Name.c_str(), LF_FACESIZE);
        font = CreateFontIndirectA(&lf);
    }
    return font;
}
