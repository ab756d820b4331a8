#include "text/WindowsNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/ByteRuns.h"
#include "text/TextHelpers.h"
#include "text/Utf8.h"

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Upper case as Windows compares file names, for every letter the single-byte
// Windows code pages hold: Latin-1, Latin Extended-A (Central European,
// Baltic, Turkish), Greek, Cyrillic and the two Vietnamese ones. Windows'
// table gives the dotless i, the long s and the micro sign no capital, where
// Unicode's rules would give I, S and mu: a name keeps them as they are.
uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // Latin Extended-A: capital and small letter side by side, the capital
    // first; from U+0139 on the pairs start one later.
    if ((c >= 0x101 && c <= 0x12F) || (c >= 0x133 && c <= 0x137) || (c >= 0x14B && c <= 0x177))
        return c % 2 == 1 ? c - 1 : c;
    if ((c >= 0x13A && c <= 0x148) || (c >= 0x17A && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;                // Cyrillic with marks: ё, ђ, ...
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x192:
            return 0x191;
        case 0x1A1:  // Vietnamese o and u with horn
            return 0x1A0;
        case 0x1B0:
            return 0x1AF;
        case 0x3AC:  // Greek with tonos
            return 0x386;
        case 0x3AD:
        case 0x3AE:
        case 0x3AF:
            return c - 37;
        case 0x3C2:  // final sigma
            return 0x3A3;
        case 0x3CC:
            return 0x38C;
        case 0x3CD:
        case 0x3CE:
            return c - 63;
        case 0x491:  // Ukrainian ghe with upturn
            return 0x490;
        default:
            return c;
    }
}

}  // namespace

std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsPathSeparator(path[i])) continue;
        if (i > begin) parts.push_back(path.substr(begin, i - begin));
        begin = i + 1;
    }
    return parts;
}

namespace {

// The characters HasRefusedCharacter looks for, as a table: it is asked of
// every part of every path.
constexpr ByteMarks RefusedCharacters() {
    ByteMarks refused{};
    for (int c = 0; c < 0x20; ++c) refused[c] = 1;
    for (const char c : std::string_view("\"*:<>?|")) refused[static_cast<unsigned char>(c)] = 1;
    return refused;
}
constexpr ByteMarks kRefused = RefusedCharacters();

}  // namespace

bool HasRefusedCharacter(std::string_view name) {
    return UnmarkedRunEnd(name, 0, kRefused) != name.size();
}

bool IsDeviceName(std::string_view name) {
    // The device part ends at the first "."; spaces before it are ignored.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    // No device name is shorter than CON or longer than CONOUT$.
    if (base.size() < 3 || base.size() > 7) return false;
    char letters[7];
    for (size_t i = 0; i < base.size(); ++i) letters[i] = AsciiUpper(base[i]);
    const std::string_view upper(letters, base.size());
    static constexpr std::array<std::string_view, 6> kPlain{"CON", "PRN",    "AUX",
                                                            "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kPlain)
        if (upper == device) return true;
    if (upper.size() != 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
        return false;
    // Digits 1 to 9, and in the ANSI code page the superscripts one, two and three.
    const auto digit = static_cast<unsigned char>(upper[3]);
    return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

std::string WithoutTrailingDotsAndSpaces(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

std::string NameKey(const std::string& utf8Name) {
    // ASCII, most names: A to Z are its only capitals.
    if (std::all_of(utf8Name.begin(), utf8Name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string key = utf8Name;
        for (char& c : key) c = AsciiUpper(c);
        return key;
    }
    std::string key;
    key.reserve(utf8Name.size());
    for (size_t i = 0; i < utf8Name.size();) {
        uint32_t c = 0;
        size_t length = 1;
        const bool character = DecodeUtf8(utf8Name, i, c, length);
        const uint32_t upper = character ? UpperOf(c) : c;
        if (upper == c)
            key.append(utf8Name, i, length);
        else
            AppendUtf8(key, upper);
        i += length;
    }
    return key;
}
