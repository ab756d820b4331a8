// Entry names are single-byte texts in the Windows ANSI code page (1252, as
// the game's Western releases and Wine's default use). Where a system wants
// Unicode (file names on Linux, JSON, a UTF-8 terminal) they become UTF-8,
// exactly as Windows would convert them.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point of an ANSI byte. The five bytes that code page 1252
// leaves undefined map to the C1 controls of the same value, as Windows does.
uint32_t AnsiCodePoint(unsigned char c);

std::string AnsiToUtf8(const std::string& text);
