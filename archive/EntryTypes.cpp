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

// A name's place in kTypeAt, from its length and its first and last
// letters: no two known names share one, so one comparison tells whether
// a name is known.
constexpr size_t kPlaces = 64;
constexpr size_t PlaceOf(size_t size, char first, char last) {
    return (size * 3 + static_cast<unsigned char>(first) * 6 + static_cast<unsigned char>(last)) %
           kPlaces;
}
constexpr int kNoType = -1;
constexpr std::array<int, kPlaces> kTypeAt = [] {
    std::array<int, kPlaces> at{};
    for (int& i : at) i = kNoType;
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        const std::string_view name = kTypeNames[i];
        int& place = at[PlaceOf(name.size(), name.front(), name.back())];
        // Two names in one place: PlaceOf needs other factors.
        if (place != kNoType) throw "two type names share a place";
        place = static_cast<int>(i);
    }
    return at;
}();

// The known name that a name of this length and these end letters can be.
int CandidateOf(size_t size, char first, char last) {
    const int i = kTypeAt[PlaceOf(size, first, last)];
    return i != kNoType && kTypeNames[i].size() == size ? i : kNoType;
}

}  // namespace

std::span<const EntryType> KnownEntryTypes() {
    return kTypes;
}

const EntryType& EntryTypeFacts(std::string_view type) {
    if (type.empty()) return kUnknownType;
    const int i = CandidateOf(type.size(), type.front(), type.back());
    return i != kNoType && type == kTypeNames[i] ? kTypes[i] : kUnknownType;
}

std::string EntryTypeOf(const std::string& entryName) {
    return LowerFold(entryName.substr(0, entryName.find('.')));
}

const EntryType& EntryTypeFactsOfName(std::string_view entryName) {
    // The first piece, looked for no further than the longest known name:
    // a piece longer than every known name is none of them.
    const std::string_view looked = entryName.substr(0, kLongestTypeName + 1);
    const size_t size = std::min(looked.find('.'), looked.size());
    if (size == 0 || size > kLongestTypeName) return kUnknownType;
    const int i = CandidateOf(size, LowerFold(entryName.front()), LowerFold(entryName[size - 1]));
    if (i == kNoType) return kUnknownType;
    const std::string_view known = kTypeNames[i];
    // Known names are in lower case, as most entries write them.
    for (size_t k = 0; k < size; ++k)
        if (entryName[k] != known[k] && LowerFold(entryName[k]) != known[k]) return kUnknownType;
    return kTypes[i];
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
