// Reads the parameter text h4rx passes to a decompressor.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The parameters of a raw command line (GetCommandLineA), without the program
// name. A token in double quotes runs to the next double quote, with no escapes:
// WinZip's target folder arrives as "C:\Out\", whose backslash must not escape
// the closing quote as the C runtime's argv would have it. Nothing when a
// quote is left open or a closing quote runs into more text.
std::optional<std::vector<std::string>> SplitParameters(const char* commandLine);
