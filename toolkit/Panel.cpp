#include "toolkit/Panel.h"

TCreateParams TPanel::CreateParams() const {
    // WS_EX_CONTROLPARENT lets Tab and access keys reach the controls on the panel.
    return {RegisterOwnClass("TPanel"), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

void TPanel::Paint(HDC dc, const RECT& update) {
    RECT r{0, 0, width_, height_};
    const GdiObject<HBRUSH> face(CreateSolidBrush(ColorToRGB(Color)));
    FillRect(dc, &update, face.Get());
    DrawEdge(dc, &r, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
    PaintGraphicControls(dc, update);
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the background itself
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(handle_, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(handle_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            const RECT all{0, 0, width_, height_};
            Paint(reinterpret_cast<HDC>(wParam), all);
            return 0;
        }
        default:
            return TWinControl::WndProc(msg, wParam, lParam);
    }
}
