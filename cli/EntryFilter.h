// Which entries a command takes: --type TYPE and --name PATTERN.
#pragma once

#include <string>
#include <vector>

// Shell-style match of the whole text: "*" any run of characters, "?" any
// one; letters compare without regard to case.
bool MatchesPattern(const std::string& pattern, const std::string& text);

class EntryFilter {
public:
    EntryFilter(const std::vector<std::string>& types, const std::vector<std::string>& patterns);

    // An entry is taken when its type is one of the types (compared without
    // regard to case), and its name matches one of the patterns; an empty
    // list takes every entry.
    bool Takes(const std::string& entryName) const;

private:
    std::vector<std::string> types_;  // lower-folded
    std::vector<std::string> patterns_;
};
