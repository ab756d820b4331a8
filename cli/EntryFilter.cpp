#include "cli/EntryFilter.h"

#include <algorithm>

#include "extract/EntryNaming.h"
#include "text/CaseFold.h"

namespace {

// Iterative glob with one backtrack point: linear in practice, never exponential.
bool Glob(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0;
    size_t starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& text) {
    return Glob(LowerFold(pattern), LowerFold(text));
}

EntryFilter::EntryFilter(const std::vector<std::string>& types,
                         const std::vector<std::string>& patterns)
    : patterns_(patterns) {
    for (const std::string& type : types) types_.push_back(LowerFold(type));
}

bool EntryFilter::Takes(const std::string& entryName) const {
    if (!types_.empty() &&
        std::find(types_.begin(), types_.end(), EntryTypeOf(entryName)) == types_.end())
        return false;
    return patterns_.empty() ||
           std::any_of(patterns_.begin(), patterns_.end(),
                       [&](const std::string& p) { return MatchesPattern(p, entryName); });
}
