#include "archive/EntryTypes.h"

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

}  // namespace

std::span<const EntryType> KnownEntryTypes() {
    return kTypes;
}

const EntryType& EntryTypeFacts(std::string_view type) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (type == kTypeNames[i]) return kTypes[i];
    return kUnknownType;
}

std::string EntryTypeOf(const std::string& entryName) {
    return LowerFold(entryName.substr(0, entryName.find('.')));
}

DataRange FileRangeOf(const std::string& type, const DataRange& stored) {
    const int32_t header = EntryTypeFacts(type).headerBytes;
    return header == 0 ? stored : stored.Skipping(header);
}

std::string TypeListItem(const EntryType& type) {
    return UpperFold(type.extension ? type.extension : "") + "," + type.name;
}
