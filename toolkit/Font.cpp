#include "toolkit/Font.h"

int PointsToPixels(int points) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(points, dpi, 72);
}

HFONT TFont::Handle() const {
    if (!handle_.Get() || madeName_ != Name || madeSize_ != Size || madeBold_ != Bold) {
        LOGFONTA lf{};
        lf.lfHeight = -PointsToPixels(Size);
        lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynA(lf.lfFaceName, Name.c_str(), LF_FACESIZE);
        handle_.Reset(CreateFontIndirectA(&lf));
        madeName_ = Name;
        madeSize_ = Size;
        madeBold_ = Bold;
    }
    return handle_.Get();
}
