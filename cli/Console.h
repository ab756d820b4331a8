// What the command line shows: entry names made safe for a terminal, the
// messages on standard error, and whether standard error is a terminal.
#pragma once

#include <cstdint>
#include <string>

constexpr char kProgramName[] = "h4rx-cli";

// An entry name (or a part of one) as text to print: control characters,
// which could move a terminal's cursor or change its state, become "?"; on
// Linux the bytes become UTF-8 through the names' code page, as the names of
// the files written do (NameText.h), and the C1 controls (U+0080 to U+009F,
// a byte that code page leaves undefined) are masked too.
std::string Printable(const std::string& text);

// A path or a word the user gave (the archive, a pattern, an option's value),
// in the system's own encoding (UTF-8 on Linux), to print: its control
// characters become "?" and the rest stays as given. On Linux the C1 controls
// are masked too, encoded or as bare bytes.
std::string ShownAsTyped(const std::string& text);

// Text shown (by Printable or ShownAsTyped) filled with spaces to columns
// characters wide, on the right or with alignRight on the left; a wider text
// stays whole. A character is a column, one that combines with the one before
// it (an accent, a Thai or Hebrew vowel sign) none.
std::string InColumns(const std::string& shown, size_t columns, bool alignRight = false);

// One line on standard error: "h4rx-cli: " and the message.
void Warn(const std::string& message);

// Standard error is a terminal (a console on Windows), not a file or a pipe.
bool ErrorIsTerminal();

// 1234567 bytes as "1.2 MB"; below 10 kB in bytes.
std::string HumanSize(int64_t bytes);
