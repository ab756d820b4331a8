// The single-byte Windows code pages entry names are written in: 1252 on
// Western Windows (the game's releases, and Wine's default), 1251 on Russian,
// 1250 in Central Europe, 874 and 1253 to 1258 elsewhere. Each byte stands for
// one character. The system's converter (iconv on Linux, MultiByteToWideChar
// on Windows) is asked once for all 256 bytes, so that converting a name calls
// nothing and several threads may convert at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kDefaultCodePage = 1252;

enum class CodePageState {
    Ready,
    NotSingleByteWindows,  // not one of 874, 1250 to 1258
    UnknownToSystem,       // the system's converter does not know it
};

class CodePage {
public:
    explicit CodePage(int number = kDefaultCodePage);

    int Number() const { return number_; }
    // A page that is not Ready converts each byte to the code point of its
    // own value, so that a name still shows; the command line refuses it.
    CodePageState State() const { return state_; }

    // A byte the page leaves undefined stands for the control character of
    // the same value, as Windows converts code page 1252's five.
    uint32_t CodePointOf(unsigned char byte) const { return points_[byte]; }
    std::string ToUtf8(const std::string& text) const;
    // The page's bytes for UTF-8 text; false when a character is not in the page.
    bool FromUtf8(const std::string& utf8, std::string& into) const;

private:
    int number_;
    CodePageState state_ = CodePageState::Ready;
    std::array<uint32_t, 256> points_{};
};
