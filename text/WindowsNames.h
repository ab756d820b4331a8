// How Windows reads a path and the names in it. Both faces follow these
// rules: the window's path-safety check, and the command line on Linux, which
// writes the tree Windows would make.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "\" and "/" both separate the parts of a path. Asked of every character
// of every path, so inline.
inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// Where the last separator of a path stands, or npos where it has none. (The
// standard library's find_last_of looks each character up in the set.)
inline size_t LastSeparator(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return i - 1;
    return std::string_view::npos;
}

// The named parts of a path: a doubled separator collapses, as Windows reads
// "a\\b" as "a\b", so no part is empty.
std::vector<std::string> PathParts(const std::string& path);

// A name holds a character that Windows refuses in file names: a control
// character, or one of " * : < > ? |.
bool HasRefusedCharacter(std::string_view name);

// Windows opens these as devices whatever folder they appear in and whatever
// extension follows: CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and the superscript
// digits one to three of the ANSI code page), CONIN$ and CONOUT$, in any case,
// with or without an extension or trailing spaces. "C:\out\nul.txt" is the
// NUL device, not a file.
bool IsDeviceName(std::string_view name);

// Windows drops the dots and spaces that end a name: "a. " names "a".
std::string WithoutTrailingDotsAndSpaces(std::string name);

// The key Windows compares two file names by, regardless of case: the UTF-8
// name with every letter upper-cased. Bytes that are not UTF-8 (names other
// programs wrote) stay as they are.
std::string NameKey(const std::string& utf8Name);
