/*
 * Turns option texts into checked values, throwing a CommandFailure that names the option when one
 * is refused; DecimalIn builds on Decimal and adds the range test.
 */
#include "cli/OptionValues.h"

#include <algorithm>

#include "cli/CommandFailure.h"
#include "cli/Console.h"

namespace {

// A value as the user typed it; an empty one as "" (shown as nothing, it
// reads as if no value were given).
std::string Shown(const std::string& value) {
    return value.empty() ? "\"\"" : ShownAsTyped(value);
}

}  // namespace

std::optional<std::string> OnlyValue(const std::vector<std::string>& uses,
                                     const std::string& option) {
    if (uses.empty()) return std::nullopt;
    if (uses.size() > 1)
        throw CommandFailure{option + ": given " + std::to_string(uses.size()) + " times (" +
                             Shown(uses[0]) + ", " + Shown(uses[1]) +
                             (uses.size() > 2 ? ", ..." : "") + "); give it once"};
    return uses[0];
}

uint64_t Decimal(const std::string& text, const std::string& option) {
    // An empty text has no character to fail on in the loop, so it is refused from the start.
    bool digits = !text.empty();
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        // Capping at every digit keeps the product far below the 64-bit limit however long the
        // text is: 4294967297 becomes 4294967296, and further digits leave it there.
        value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(c - '0'), kDecimalAtMost);
    }
    if (!digits) throw CommandFailure{option + " " + Shown(text) + ": not a decimal number"};
    return value;
}

unsigned DecimalIn(const std::string& text, const std::string& option, unsigned low,
                   unsigned high) {
    // A capped value is above any 32-bit high, so it fails the range test instead of wrapping in
    // the cast.
    const uint64_t value = Decimal(text, option);
    if (value < low || value > high)
        throw CommandFailure{option + " " + Shown(text) + ": not in the range " +
                             std::to_string(low) + " to " + std::to_string(high)};
    return static_cast<unsigned>(value);
}

// Returns the caller's own string by reference, so text must outlive the result.
const std::string& FolderName(const std::string& text, const std::string& option) {
    if (text.empty())
        throw CommandFailure{option + ": the folder's name is empty (the current folder is \".\")"};
    return text;
}
