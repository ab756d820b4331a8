#include "text/Utf8.h"

void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool DecodeUtf8(const std::string& text, size_t at, uint32_t& codePoint, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const auto follows = [&](size_t k) { return at + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char b = byte(0);
    length = 1;
    codePoint = b;
    if (b < 0x80) return true;
    if (b >= 0xC2 && b < 0xE0 && follows(1)) {
        codePoint = (b & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        length = 2;
        return true;
    }
    if (b >= 0xE0 && b < 0xF0 && follows(1) && follows(2)) {
        codePoint = (b & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        if (codePoint >= 0x800 && (codePoint < 0xD800 || codePoint > 0xDFFF)) {
            length = 3;
            return true;
        }
    } else if (b >= 0xF0 && b < 0xF5 && follows(1) && follows(2) && follows(3)) {
        codePoint = (b & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
                    (byte(3) & 0x3Fu);
        if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
            length = 4;
            return true;
        }
    }
    codePoint = b;
    return false;
}
