// Splits the raw command line the way h4rx writes it: blanks between tokens,
// double quotes around paths, backslashes as plain characters.
#include "gzip/CommandLine.h"

#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// Windows' own rule for the program name: quoted to the next quote, else up
// to the first blank; no escapes either way.
const char* SkipProgramName(const char* p) {
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        return close ? close + 1 : p + std::strlen(p);
    }
    while (*p != '\0' && !IsBlank(*p)) ++p;
    return p;
}

}  // namespace

std::optional<std::vector<std::string>> SplitParameters(const char* commandLine) {
    std::vector<std::string> tokens;
    const char* p = SkipBlanks(SkipProgramName(commandLine));
    while (*p != '\0') {
        if (*p == '"') {
            const char* close = std::strchr(p + 1, '"');
            if (!close) return std::nullopt;
            tokens.emplace_back(p + 1, close);
            p = close + 1;
            if (*p != '\0' && !IsBlank(*p)) return std::nullopt;
        } else {
            const char* start = p;
            while (*p != '\0' && !IsBlank(*p)) ++p;
            tokens.emplace_back(start, p);
        }
        p = SkipBlanks(p);
    }
    return tokens;
}
