#include "text/CodePage.h"

#include <algorithm>

#include "text/Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

bool IsSingleByteWindowsPage(int number) {
    return number == 874 || (number >= 1250 && number <= 1258);
}

#ifdef _WIN32

bool AskTheSystem(int number, std::array<uint32_t, 256>& points) {
    const auto page = static_cast<UINT>(number);
    if (!IsValidCodePage(page)) return false;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wide = 0;
        if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
            points[b] = wide;
    }
    return true;
}

#else

bool AskTheSystem(int number, std::array<uint32_t, 256>& points) {
    const std::string name = "CP" + std::to_string(number);
    const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    for (int b = 0; b < 256; ++b) {
        // One byte at a time, the stream flushed after each: glibc's 1255 and
        // 1258 would otherwise join a letter and the accent after it into one
        // character, which Windows does not do to a name.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char byte = static_cast<char>(b);
        unsigned char out[8] = {};
        char* in = &byte;
        size_t inLeft = 1;
        char* outAt = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        if (iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) continue;
        iconv(converter, nullptr, nullptr, &outAt, &outLeft);
        if (sizeof out - outLeft != 4) continue;  // none, or more than one character
        points[b] = static_cast<uint32_t>(out[0]) | static_cast<uint32_t>(out[1]) << 8 |
                    static_cast<uint32_t>(out[2]) << 16 | static_cast<uint32_t>(out[3]) << 24;
    }
    iconv_close(converter);
    return true;
}

#endif

}  // namespace

CodePage::CodePage(int number) : number_(number) {
    for (int b = 0; b < 256; ++b) points_[b] = static_cast<uint32_t>(b);
    if (!IsSingleByteWindowsPage(number))
        state_ = CodePageState::NotSingleByteWindows;
    else if (!AskTheSystem(number, points_))
        state_ = CodePageState::UnknownToSystem;
}

std::string CodePage::ToUtf8(const std::string& text) const {
    // Every page holds ASCII as it is.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) AppendUtf8(out, points_[static_cast<unsigned char>(c)]);
    return out;
}

bool CodePage::FromUtf8(const std::string& utf8, std::string& into) const {
    into.clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = 0;
        size_t length = 1;
        if (!DecodeUtf8(utf8, i, c, length)) return false;
        // The first byte that stands for the character, as Windows converts back.
        size_t b = 0;
        while (b < points_.size() && points_[b] != c) ++b;
        if (b == points_.size()) return false;
        into += static_cast<char>(b);
        i += length;
    }
    return true;
}
