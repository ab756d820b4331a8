// Which entries a command takes: --type TYPE, --name PATTERN, and the names
// cat is given.
#pragma once

#include <string>
#include <vector>

// Shell-style match of the whole entry name: "*" any run of characters, "?"
// any one; letters compare without regard to case. The pattern comes from the
// command line: on Linux it is UTF-8 and meets the name in UTF-8 through the
// names' code page; on Windows both are bytes of the system's code page
// (NameText.h).
bool MatchesPattern(const std::string& pattern, const std::string& entryName);

// The keys names compare by, letter case ignored, the same way: of a name
// given on the command line, and of an entry's name. Equal keys: the name is given.
std::u32string GivenNameKey(const std::string& given);
std::u32string EntryNameKey(const std::string& entryName);

class EntryFilter {
public:
    EntryFilter(const std::vector<std::string>& types, const std::vector<std::string>& patterns);

    // An entry is taken when its type is one of the types (compared without
    // regard to case) and its name matches one of the patterns: the two
    // combine as "and", the values of each as "or"; an empty list takes every
    // entry. Notes which types and patterns the entry has or matches, each on
    // its own, for Unmatched.
    bool Takes(const std::string& entryName);

    // Of the entries asked about so far: a message for each type and pattern
    // that none had or matched ("--type sounds: no entry is of this type"),
    // or, when each did but no entry passed both, one that says so.
    std::vector<std::string> Unmatched() const;

private:
    std::vector<std::string> givenTypes_, givenPatterns_;  // as typed, for the messages
    std::vector<std::string> types_;                       // lower-folded
    std::vector<std::u32string> patterns_;                 // their keys (GivenNameKey)
    std::vector<bool> typeSeen_, patternSeen_;
    bool tookOne_ = false;
};
