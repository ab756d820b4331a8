#include "Pixels.h"

#include <fstream>

#include "toolkit/Font.h"
#include "toolkit/GdiHandles.h"

namespace {

Pixels CopyFromDC(HDC source, int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const GdiObject<HBITMAP> bitmap(
        CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        const SelectedObject selected(memory, bitmap.Get());
        BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* raw = static_cast<const uint32_t*>(bits);
        p.data.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < p.data.size(); ++i) {
            const uint32_t bgra = raw[i];  // DIB order: blue, green, red
            p.data[i] = RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
        }
    }
    DeleteDC(memory);
    return p;
}

}  // namespace

int Pixels::RightmostOf(COLORREF color, int x0, int x1, int y0, int y1) const {
    for (int x = x1 - 1; x >= x0; --x)
        for (int y = y0; y < y1; ++y)
            if (At(x, y) == color) return x;
    return -1;
}

int Pixels::LeftmostOf(COLORREF color, int x0, int x1, int y0, int y1) const {
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (At(x, y) == color) return x;
    return -1;
}

int Pixels::Count(COLORREF color, int x0, int x1, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(x, y) == color;
    return n;
}

std::vector<bool> Pixels::Mask(COLORREF color, int x0, int x1, int y0, int y1) const {
    std::vector<bool> mask;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) mask.push_back(At(x, y) == color);
    return mask;
}

bool Pixels::SavePng(const std::string& path) const {
    // A 24-bit BMP: enough to look at a failing picture.
    std::ofstream out(path, std::ios::binary);
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + rowBytes * height;
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = -height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    std::vector<char> row(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = At(x, y);
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
        out.write(row.data(), rowBytes);
    }
    return static_cast<bool>(out);
}

Pixels CaptureClient(HWND wnd) {
    RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetClientRect(wnd, &r);
    const WindowDC dc(wnd);
    return CopyFromDC(dc.Get(), r.right, r.bottom);
}

Pixels CaptureWindow(HWND wnd) {
    RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(wnd, &r);
    const HDC dc = GetWindowDC(wnd);
    Pixels p = CopyFromDC(dc, r.right - r.left, r.bottom - r.top);
    ReleaseDC(wnd, dc);
    return p;
}

std::vector<bool> TextInk(const std::string& text, const char* face, int points, bool bold,
                          int width, int height) {
    const WindowDC screen(nullptr);
    const HDC memory = CreateCompatibleDC(screen.Get());
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    Pixels p;
    {
        const SelectedObject selected(memory, bitmap.Get());
        const RECT all{0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TFont font;
        font.Name = face;
        font.Size = points;
        font.Bold = bold;
        const SelectedObject f(memory, font.Handle());
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, RGB(0, 0, 0));
        TextOutA(memory, 0, 0, text.data(), static_cast<int>(text.size()));
        p = CopyFromDC(memory, width, height);
    }
    DeleteDC(memory);
    return p.Mask(RGB(0, 0, 0), 0, width, 0, height);
}
