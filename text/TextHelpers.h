// Single-byte text routines: number formatting, fixed-width fields, trimming,
// cutting and the prefix test. Texts are ANSI byte strings; no locale is used.
#pragma once

#include <cstdint>
#include <string>

// Decimal text with "," between groups of three digits: -1234 gives "-1,234".
// Archive positions and sizes are 32-bit; their sums may not be.
std::string FormatGrouped(int64_t value);
// Decimal text without separators.
std::string FormatPlain(int32_t value);
// "1 entry", "2 entries": the count without separators and the noun that fits it.
std::string FormatCount(int32_t count, const char* one, const char* many);

// Two lower-case hexadecimal digits per byte: "\x01\xAB" gives "01ab".
std::string FormatHex(const std::string& bytes);

// count copies of fill.
std::string RepeatChar(char fill, uint16_t count);
// Exactly width characters: filled on the left, or cut to the last width.
std::string PadLeft(const std::string& text, char fill, uint16_t width);

std::string TrimLeadingChar(const std::string& text, char c);
std::string TrimTrailingChar(const std::string& text, char c);

// Cut n characters off one end; n <= 0 keeps the text, n > length empties it.
std::string DropFirst(const std::string& text, int32_t n);
std::string DropLast(const std::string& text, int32_t n);

// Counts are 8-bit: a count of 300 takes 44 characters.
std::string TakeFirst(const std::string& text, uint8_t n);
std::string TakeLast(const std::string& text, uint8_t n);

// Byte-for-byte, case-sensitive prefix test; an empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix);

// Everything up to and including the last "\" or ":", or empty when there is neither.
std::string FolderPartOf(const std::string& path);

// The path without its trailing backslashes, followed by exactly one.
std::string WithTrailingBackslash(const std::string& path);
// The folder of a program's full path as given, up to and including its last
// "\" or "/"; empty when it has neither.
std::string ProgramFolderOf(const std::string& programPath);
