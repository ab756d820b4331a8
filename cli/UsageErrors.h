// The option parser's errors in this program's words: the command, the option
// or word at fault, and where the help is ("list: unknown option -o; see
// h4rx-cli list --help"). main prints them after "h4rx-cli: ".
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

// words: the arguments as typed, after the program's name; they tell where a
// word the parser did not take stood (before the command, or after "--",
// where nothing is an option).
std::string UsageErrorText(CLI::App& app, const CLI::ParseError& error,
                           const std::vector<std::string>& words);
