#include "cli/Console.h"

#include <cstdio>

#include "cli/NameText.h"
#include "text/Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
// Names and paths are the system's code page's bytes: C0 and DEL are the
// controls there.
std::string Printable(const std::string& text) {
    return ShownAsTyped(text);
}

std::string ShownAsTyped(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}
#else
namespace {

bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string shown = text;
    const CodePage& page = NameCodePage();
    for (char& c : shown)
        if (IsControl(page.CodePointOf(static_cast<unsigned char>(c)))) c = '?';
    return NameInUtf8(shown);
}

std::string ShownAsTyped(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        size_t length = 1;
        // A byte that begins no character stands for itself: a terminal that
        // reads 8-bit controls reads 0x80 to 0x9F as C1.
        if (!DecodeUtf8(text, at, codePoint, length))
            codePoint = static_cast<unsigned char>(text[at]);
        if (IsControl(codePoint))
            shown += '?';
        else
            shown.append(text, at, length);
        at += length;
    }
    return shown;
}
#endif

namespace {

#ifdef _WIN32
// Text in the system's code page: a byte a character.
size_t ColumnsOf(const std::string& shown) {
    return shown.size();
}
#else
// The combining characters of the single-byte Windows code pages' scripts,
// and the zero-width marks among their characters.
bool TakesNoColumn(uint32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x591 && c <= 0x5BD) || c == 0x5BF || c == 0x5C1 ||
           c == 0x5C2 || c == 0x5C4 || c == 0x5C5 || c == 0x5C7 || (c >= 0x64B && c <= 0x65F) ||
           c == 0x670 || c == 0xE31 || (c >= 0xE34 && c <= 0xE3A) || (c >= 0xE47 && c <= 0xE4E) ||
           (c >= 0x200B && c <= 0x200F);
}

size_t ColumnsOf(const std::string& shown) {
    size_t columns = 0;
    for (size_t at = 0; at < shown.size();) {
        uint32_t c = 0;
        size_t length = 1;
        if (!DecodeUtf8(shown, at, c, length) || !TakesNoColumn(c)) ++columns;
        at += length;
    }
    return columns;
}
#endif

}  // namespace

std::string InColumns(const std::string& shown, size_t columns, bool alignRight) {
    const size_t used = ColumnsOf(shown);
    if (used >= columns) return shown;
    const std::string fill(columns - used, ' ');
    return alignRight ? fill + shown : shown + fill;
}

void Warn(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
}

bool ErrorIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

std::string HumanSize(int64_t bytes) {
    if (bytes < 10'000) return std::to_string(bytes) + " bytes";
    const char* const units[] = {"kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000.0;
    size_t unit = 0;
    while (value >= 1000.0 && unit + 1 < std::size(units)) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}
