#include "cli/OptionValues.h"

#include <algorithm>

#include "cli/CommandFailure.h"
#include "cli/Console.h"

std::optional<std::string> OnlyValue(const std::vector<std::string>& uses,
                                     const std::string& option) {
    if (uses.empty()) return std::nullopt;
    if (uses.size() > 1)
        throw CommandFailure{option + ": given " + std::to_string(uses.size()) + " times (" +
                             ShownAsTyped(uses[0]) + ", " + ShownAsTyped(uses[1]) +
                             (uses.size() > 2 ? ", ..." : "") + "); give it once"};
    return uses[0];
}

unsigned DecimalIn(const std::string& text, const std::string& option, unsigned low,
                   unsigned high) {
    bool digits = !text.empty();
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), high + 1ull);
    }
    if (!digits) throw CommandFailure{option + " " + ShownAsTyped(text) + ": not a decimal number"};
    if (value < low || value > high)
        throw CommandFailure{option + " " + ShownAsTyped(text) + ": not in the range " +
                             std::to_string(low) + " to " + std::to_string(high)};
    return static_cast<unsigned>(value);
}

const std::string& FolderName(const std::string& text, const std::string& option) {
    if (text.empty())
        throw CommandFailure{option + ": the folder's name is empty (the current folder is \".\")"};
    return text;
}
