#include "archive/EntryTypes.h"

#include <algorithm>
#include <array>

#include "text/CaseFold.h"

namespace {

// Maps and raw bitmaps carry a 16-byte header of the archive's before their file.
constexpr int32_t kTypeHeader = 16;

constexpr std::array<EntryType, 19> kTypes = {{
    {"actor_sequence", nullptr, true, 0},
    {"adv_actor", nullptr, true, 0},
    {"adv_object", nullptr, true, 0},
    {"animation", nullptr, true, 0},
    {"battlefield_preset_map", nullptr, true, 0},
    {"bink", "bik", false, 0},
    {"bitmap_raw", "raw", true, kTypeHeader},
    {"combat_actor", nullptr, true, 0},
    {"combat_object", nullptr, true, 0},
    {"castle", nullptr, true, 0},
    {"combat_header_table_cache", nullptr, true, 0},
    {"font", nullptr, true, 0},
    {"game_maps", "h4c", false, kTypeHeader},
    {"layers", nullptr, true, 0},
    {"sound", "mp3", true, 0},
    {"strings", nullptr, true, 0},
    {"table", nullptr, true, 0},
    {"terrain", nullptr, true, 0},
    {"transition", nullptr, true, 0},
}};

constexpr EntryType kUnknownType = {"", nullptr, true, 0};

// The names with their lengths, worked out once: every entry's type is
// looked up here, several times over.
constexpr std::array<std::string_view, kTypes.size()> kTypeNames = [] {
    std::array<std::string_view, kTypes.size()> names{};
    for (size_t i = 0; i < kTypes.size(); ++i) names[i] = kTypes[i].name;
    return names;
}();

constexpr size_t kLongestTypeName = [] {
    size_t longest = 0;
    for (const std::string_view name : kTypeNames) longest = std::max(longest, name.size());
    return longest;
}();

}  // namespace

std::span<const EntryType> KnownEntryTypes() {
    return kTypes;
}

const EntryType& EntryTypeFacts(std::string_view type) {
    // The first letter tells most names apart before their bytes are compared.
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypeNames[i].size() == type.size() && kTypeNames[i][0] == type[0] &&
            type == kTypeNames[i])
            return kTypes[i];
    return kUnknownType;
}

std::string EntryTypeOf(const std::string& entryName) {
    return LowerFold(entryName.substr(0, entryName.find('.')));
}

const EntryType& EntryTypeFactsOfName(std::string_view entryName) {
    const std::string_view type = entryName.substr(0, entryName.find('.'));
    // A piece longer than every known name is none of them.
    if (type.size() > kLongestTypeName) return kUnknownType;
    char folded[kLongestTypeName];
    for (size_t i = 0; i < type.size(); ++i) folded[i] = LowerFold(type[i]);
    return EntryTypeFacts(std::string_view(folded, type.size()));
}

DataRange FileRangeOf(const std::string& type, const DataRange& stored) {
    return FileRangeOf(EntryTypeFacts(type), stored);
}

DataRange FileRangeOf(const EntryType& facts, const DataRange& stored) {
    return facts.headerBytes == 0 ? stored : stored.Skipping(facts.headerBytes);
}

std::string TypeListItem(const EntryType& type) {
    return UpperFold(type.extension ? type.extension : "") + "," + type.name;
}
