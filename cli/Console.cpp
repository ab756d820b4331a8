#include "cli/Console.h"

#include <cstdio>

#include "cli/NameText.h"
#include "text/SystemNames.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string Printable(const std::string& text) {
    return SystemNameOf(ShownPath(text), NameCodePage());
}

std::string ShownPath(const std::string& systemPath) {
    std::string shown = systemPath;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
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
