// What the command line shows: entry names made safe for a terminal, the
// messages on standard error, and whether standard error is a terminal.
#pragma once

#include <cstdint>
#include <string>

constexpr char kProgramName[] = "h4rx-cli";

// An entry name or path as text to print: control characters, which could
// move a terminal's cursor or change its state, become "?"; on Linux the bytes
// become UTF-8 through the names' code page, as the names of the files written
// do (NameText.h).
std::string Printable(const std::string& text);

// A path as the system spells it (a file's name on disk), as text to print:
// its control characters become "?", as in Printable; nothing is converted.
std::string ShownPath(const std::string& systemPath);

// One line on standard error: "h4rx-cli: " and the message.
void Warn(const std::string& message);

// Standard error is a terminal (a console on Windows), not a file or a pipe.
bool ErrorIsTerminal();

// 1234567 bytes as "1.2 MB"; below 10 kB in bytes.
std::string HumanSize(int64_t bytes);
