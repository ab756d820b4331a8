/*
 * Decides which archive entries the --type and --name selectors take, and afterwards which
 * selectors took nothing. Patterns and entry names are both turned into keys of comparable units,
 * so that one glob match serves them whatever their case. The filter keeps state: each call of
 * Takes marks the selectors that matched, and Unmatched turns those marks into messages, so it is
 * meaningful only after the entries have gone through Takes.
 */
#include "cli/EntryFilter.h"

#include <algorithm>

#include "archive/EntryTypes.h"
#include "cli/Console.h"
#include "cli/NameText.h"
#include "text/CaseFold.h"
#include "text/Utf8.h"
#include "text/WindowsNames.h"

namespace {

// Iterative glob with one backtrack point: linear in practice, never exponential.
bool Glob(const std::u32string& pattern, const std::u32string& text) {
    size_t p = 0, t = 0;
    // Where the latest star stands in the pattern, and where the text it has not taken begins.
    // Pattern "*ab" on "aab": the star first takes nothing, "b" fails against the second "a", the
    // star then takes one unit and "ab" matches the rest.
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
    // Through uint8_t, since a signed char above 0x7F would widen to a huge unit.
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
    // Entry names are bytes of the names' code page, while patterns come as typed: without the
    // conversion accented letters would not compare equal.
    return GivenNameKey(NameInUtf8(entryName));
}
#endif

bool MatchesPattern(const std::string& pattern, const std::string& entryName) {
    return Glob(GivenNameKey(pattern), EntryNameKey(entryName));
}

EntryFilter::EntryFilter(const std::vector<std::string>& types,
                         const std::vector<std::string>& patterns)
    : givenTypes_(types),
      givenPatterns_(patterns),
      typeSeen_(types.size()),
      patternSeen_(patterns.size()) {
    for (const std::string& type : types) types_.push_back(LowerFold(type));
    for (const std::string& pattern : patterns) patterns_.push_back(GivenNameKey(pattern));
}

// One matching type and one matching pattern are enough, but both kinds must agree; a kind not
// given lets every entry pass.
bool EntryFilter::Takes(const std::string& entryName) {
    bool typeTaken = types_.empty();
    if (!types_.empty()) {
        const std::string type = EntryTypeOf(entryName);
        // No early exit: a type given twice has both its marks set.
        for (size_t i = 0; i < types_.size(); ++i)
            if (types_[i] == type) typeTaken = typeSeen_[i] = true;
    }
    bool nameTaken = patterns_.empty();
    std::u32string name;  // the name's key, made once it is needed
    // Patterns not yet seen are tried even on an entry its type rules out, so that Unmatched does
    // not report them wrongly.
    for (size_t i = 0; i < patterns_.size(); ++i) {
        // Matched before, and the outcome does not hang on it: no need to look.
        if (patternSeen_[i] && (nameTaken || !typeTaken)) continue;
        if (name.empty()) name = EntryNameKey(entryName);
        if (Glob(patterns_[i], name)) nameTaken = patternSeen_[i] = true;
    }
    const bool taken = typeTaken && nameTaken;
    tookOne_ = tookOne_ || taken;
    return taken;
}

std::vector<std::string> EntryFilter::Unmatched() const {
    std::vector<std::string> messages;
    if (types_.empty() && patterns_.empty()) return messages;
    for (size_t i = 0; i < types_.size(); ++i)
        if (!typeSeen_[i])
            messages.push_back("--type " + ShownAsTyped(givenTypes_[i]) +
                               ": no entry is of this type" +
                               (givenTypes_[i].find(',') != std::string::npos
                                    ? " (for several types, give --type once for each)"
                                    : ""));
    for (size_t i = 0; i < patterns_.size(); ++i)
        if (!patternSeen_[i])
            messages.push_back("--name " + ShownAsTyped(givenPatterns_[i]) +
                               ": no entry's name matches this pattern");
    // Reached when, say, the type matched only one entry and the pattern only another.
    if (messages.empty() && !tookOne_)
        messages.push_back("--type and --name together: no entry passes both");
    return messages;
}
