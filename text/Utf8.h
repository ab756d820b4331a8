// UTF-8, the one encoding the program writes text in outside the ANSI code
// page: file names on Linux, JSON, a UTF-8 terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void AppendUtf8(std::string& out, uint32_t codePoint);

// The character that begins at text[at]: its code point, and in length how
// many bytes it takes. False for a byte that begins no well-formed character
// (length is then 1): names other programs wrote need not be UTF-8.
bool DecodeUtf8(const std::string& text, size_t at, uint32_t& codePoint, size_t& length);
