// The values of options that the parser hands over as text, read by this
// program's own rules: an option that takes one value given once, numbers in
// decimal only ("01252" is 1252; "0x4e4" is no number), names that are not
// empty. Each failure is a usage error (CommandFailure) that names the option
// as the help spells it ("-j/--threads").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The value of an option given at most once: none when it was not given.
std::optional<std::string> OnlyValue(const std::vector<std::string>& uses,
                                     const std::string& option);

// A decimal number; one larger than kDecimalAtMost is kDecimalAtMost.
constexpr uint64_t kDecimalAtMost = uint64_t{1} << 32;
uint64_t Decimal(const std::string& text, const std::string& option);

// A decimal number from low to high.
unsigned DecimalIn(const std::string& text, const std::string& option, unsigned low, unsigned high);

// A folder's name: not empty, which no folder is named.
const std::string& FolderName(const std::string& text, const std::string& option);
