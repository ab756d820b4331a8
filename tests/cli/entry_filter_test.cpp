#include <gtest/gtest.h>

#include "cli/EntryFilter.h"

TEST(EntryFilter, PatternsMatchTheWholeNameWithoutRegardToCase) {
    struct Case {
        std::string pattern;
        std::string name;
        bool matches;
    } cases[] = {
        {"*", "", true},
        {"sound.*", "SOUND.music.theme.h4d", true},
        {"*theme_0?.h4d", "sound.music.Theme_07.h4d", true},
        {"*theme_0?.h4d", "sound.music.theme_7.h4d", false},
        {"bink.*", "sound.bink.h4d", false},
        {"*.h4d", "x.h4d.old", false},
        {"a*b*c", "a-b-b-c", true},
        {"a*b*c", "a-b-b-d", false},
        // Stars over a long name: the match stays linear.
        {std::string(40, '*') + "x", std::string(5000, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(EntryFilter, TypesAndNamesEachTakeAnyOfTheirs) {
    EntryFilter filter({"SOUND", "bink"}, {"*.intro.*", "*theme*"});
    EXPECT_TRUE(filter.Takes("Bink.intro.h4d"));
    EXPECT_TRUE(filter.Takes("sound.music.theme.h4d"));
    EXPECT_FALSE(filter.Takes("sound.sfx.sword.h4d"));   // no name matches
    EXPECT_FALSE(filter.Takes("strings.theme.h4d"));     // not of the types
    EXPECT_FALSE(filter.Takes("soundtrack.theme.h4d"));  // a type is the whole first part
    EXPECT_TRUE(EntryFilter({}, {}).Takes("anything.at.all"));
}

TEST(EntryFilter, SaysWhichTypesAndPatternsMatchedNoEntry) {
    const std::vector<std::string> names = {"sound.a.h4d", "bink.b.h4d"};
    const struct {
        std::vector<std::string> types, patterns;
        std::vector<std::string> messages;
    } cases[] = {
        {{"SOUND", "bink"}, {"*.a.*", "*.b.*"}, {}},
        {{}, {}, {}},
        {{"sounds", "sound"}, {}, {"--type sounds: no entry is of this type"}},
        {{"sound,bink"},
         {},
         {"--type sound,bink: no entry is of this type (for several types, give --type once "
          "for each)"}},
        {{}, {"*.c.*", "*.a.*"}, {"--name *.c.*: no entry's name matches this pattern"}},
        // Each matches an entry, but not the same one.
        {{"sound"}, {"bink.*"}, {"--type and --name together: no entry passes both"}},
        // A pattern that matches only an entry of another type still matched.
        {{"sound"}, {"*.a.*", "bink.*"}, {}},
    };
    for (const auto& c : cases) {
        EntryFilter filter(c.types, c.patterns);
        for (const std::string& name : names) filter.Takes(name);
        EXPECT_EQ(filter.Unmatched(), c.messages);
    }
}
