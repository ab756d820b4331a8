#include "cli/EntryFilter.h"

#include <algorithm>

#include "archive/EntryTypes.h"
#include "cli/NameText.h"
#include "text/CaseFold.h"
#include "text/Utf8.h"
#include "text/WindowsNames.h"

namespace {

// Iterative glob with one backtrack point: linear in practice, never exponential.
bool Glob(const std::u32string& pattern, const std::u32string& text) {
    size_t p = 0, t = 0;
    size_t starP = std::u32string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::u32string::npos) {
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

// A key holds one unit per character, its letters in one case.
#ifdef _WIN32
std::u32string GivenNameKey(const std::string& given) {
    std::u32string units;
    for (const char c : LowerFold(given)) units += static_cast<char32_t>(static_cast<uint8_t>(c));
    return units;
}

std::u32string EntryNameKey(const std::string& entryName) {
    return GivenNameKey(entryName);
}
#else
std::u32string GivenNameKey(const std::string& given) {
    const std::string key = NameKey(given);
    std::u32string units;
    for (size_t i = 0; i < key.size();) {
        uint32_t c = 0;
        size_t length = 1;
        // A byte that begins no character (a pattern need not be UTF-8) is a
        // unit of its own that no character equals.
        if (!DecodeUtf8(key, i, c, length)) c = 0xDC00 | static_cast<uint8_t>(key[i]);
        units += static_cast<char32_t>(c);
        i += length;
    }
    return units;
}

std::u32string EntryNameKey(const std::string& entryName) {
    return GivenNameKey(NameInUtf8(entryName));
}
#endif

bool MatchesPattern(const std::string& pattern, const std::string& entryName) {
    return Glob(GivenNameKey(pattern), EntryNameKey(entryName));
}

EntryFilter::EntryFilter(const std::vector<std::string>& types,
                         const std::vector<std::string>& patterns) {
    for (const std::string& type : types) types_.push_back(LowerFold(type));
    for (const std::string& pattern : patterns) patterns_.push_back(GivenNameKey(pattern));
}

bool EntryFilter::Takes(const std::string& entryName) const {
    if (!types_.empty() &&
        std::find(types_.begin(), types_.end(), EntryTypeOf(entryName)) == types_.end())
        return false;
    if (patterns_.empty()) return true;
    const std::u32string name = EntryNameKey(entryName);
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [&](const std::u32string& p) { return Glob(p, name); });
}
