// Builds the demo archive from fixed seeds: names, contents and the bytes the
// game stores for each type (gzip streams, raw video, a 16-byte header first).
#include "testsupport/DemoArchive.h"

#include <stdexcept>

#include "testsupport/ArchiveWriter.h"
#include "testsupport/GzipMaker.h"

namespace demo {

namespace {

constexpr size_t kListedEntries = 300;
constexpr size_t kHeaderBytes = 16;  // game_maps and bitmap_raw entries begin with it

// xorshift32: the same bytes on every machine and every run.
class Random {
public:
    // A zero state would stay zero through every shift and xor; the + 1 keeps seed 0 from giving
    // one. The multiplication sets neighbouring seeds far apart.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1, so n must not be 0.
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t state_;
};

enum class Kind {
    Audio,   // mostly noise: compresses poorly, like encoded sound
    Text,    // lines of words: compresses well
    Pixels,  // gradients with a little noise
    Tiles,   // map cells: short runs
    Binary,  // records of small numbers
    Video,   // raw noise behind a video signature
};

struct Plan {
    std::string name;
    Kind kind;
    size_t size;  // of the content
};

const char* const kWords[] = {"gold",   "wood",   "ore",    "crystal", "gems",  "sulfur", "mercury",
                              "knight", "archer", "dragon", "castle",  "tower", "bridge", "swamp",
                              "spell",  "mana",   "hero",   "army",    "week",  "day",    "the"};

// Each kind appends until it has at least size bytes, and the resize at the end cuts what ran
// over. A size of 0 therefore gives empty content, even for the kinds that start with a signature.
std::string MakeContent(Kind kind, size_t size, uint32_t seed) {
    Random random(seed);
    std::string out;
    out.reserve(size + 16);
    switch (kind) {
        case Kind::Audio:
            out = "ID3";
            // About one byte in four is zero; the others take the top eight bits of a draw.
            while (out.size() < size)
                out += (random.Below(4) == 0) ? '\0' : static_cast<char>(random.Next() >> 24);
            break;
        case Kind::Text:
            while (out.size() < size) {
                // From 3 to 10 words a line; the last line may be cut in the middle of a word.
                const int words = 3 + static_cast<int>(random.Below(8));
                for (int w = 0; w < words; ++w) {
                    if (w) out += ' ';
                    out += kWords[random.Below(std::size(kWords))];
                }
                out += "\r\n";
            }
            break;
        case Kind::Pixels:
            // A ramp from 0 to 255 that starts again; about one byte in eight is raised by 0 to 3,
            // and the cast wraps a sum above 255, so 255 + 3 becomes 2.
            for (size_t i = 0; out.size() < size; ++i)
                out += static_cast<char>((i % 256) + (random.Below(8) == 0 ? random.Below(4) : 0));
            break;
        case Kind::Tiles:
            while (out.size() < size)
                out.append(1 + random.Below(12), static_cast<char>(random.Below(24)));
            break;
        case Kind::Binary:
            while (out.size() < size) {
                // Each number fills four bytes, low byte first: 999 is stored as E7 03 00 00.
                // Values stay below 1000, so the upper two bytes are zero.
                const uint32_t v = random.Below(1000);
                out += static_cast<char>(v & 0xFF);
                out += static_cast<char>(v >> 8);
                out.append(2, '\0');
            }
            break;
        case Kind::Video:
            out = "BIKi";
            while (out.size() < size) out += static_cast<char>(random.Next() >> 24);
            break;
    }
    out.resize(size);
    return out;
}

// The part before the first dot in lower case, or the whole name if it has no dot. "Bink.logo.h4d"
// gives "bink", so it is stored uncompressed like the other videos.
std::string TypeOf(const std::string& name) {
    std::string type = name.substr(0, name.find('.'));
    for (char& c : type)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return type;
}

// The stored bytes for content: bink and game_maps are not compressed, and
// game_maps and bitmap_raw carry a header that extraction skips.
std::string StoredBytes(const std::string& type, const std::string& content, uint32_t seed) {
    std::string header;
    if (type == "game_maps" || type == "bitmap_raw") {
        // Five letters and two 4-byte numbers make 13 bytes; the resize pads them with three zeros
        // to 16.
        header = type == "game_maps" ? "H4MAP" : "H4BMP";
        fixture::PutU32(header, static_cast<uint32_t>(content.size()));
        fixture::PutU32(header, seed);
        header.resize(kHeaderBytes, '\0');
    }
    if (type == "bink" || type == "game_maps") return header + content;
    // The header, if there is one, stays uncompressed in front of the gzip member. Empty content
    // still gives a member, so such an entry has a stored size above zero.
    return header + fixture::GzipMember(content, fixture::Compression::kSmallest);
}

// Pads to two digits: 7 gives "_07" and 12 gives "_12".
std::string Numbered(const std::string& stem, int n) {
    return stem + (n < 10 ? "_0" : "_") + std::to_string(n) + ".h4d";
}

// The entries by type, each group in its own order; the archive takes them in turn.
std::vector<std::vector<Plan>> PlanGroups() {
    std::vector<std::vector<Plan>> groups;
    groups.reserve(16);  // the pointers below stay valid
    // Starts an empty group and returns its address. The order of these calls is the order in
    // which the groups take their turns.
    auto group = [&groups] { return &groups.emplace_back(); };

    auto* sound = group();
    for (int i = 0; i < 12; ++i)
        sound->push_back({Numbered("sound.music.theme", i), Kind::Audio,
                          i == 7 ? 150'000u : 3'000u + 1'700u * static_cast<size_t>(i)});
    const char* const effects[] = {"sword", "arrow", "spell", "gold",
                                   "click", "door",  "horse", "roar"};
    // Every effect gets the numbers 0 to 7, so the 64 names are distinct: i = 9 gives
    // "sound.sfx.arrow_01.h4d" with 1,273 bytes.
    for (int i = 0; i < 64; ++i)
        sound->push_back({Numbered(std::string("sound.sfx.") + effects[i % 8], i / 8), Kind::Audio,
                          400u + 97u * static_cast<size_t>(i)});

    auto* strings = group();
    strings->push_back({"strings.menu.h4d", Kind::Text, 2'400});
    strings->push_back({"Strings.credits.h4d", Kind::Text, 5'100});
    strings->push_back({"strings.empty.h4d", Kind::Text, 0});
    for (int i = 0; i < 20; ++i)
        strings->push_back(
            {Numbered("strings.dialog.town", i), Kind::Text, 300u + 61u * static_cast<size_t>(i)});
    for (int i = 0; i < 36; ++i)
        strings->push_back(
            {Numbered("strings.hero.bio", i), Kind::Text, 800u + 45u * static_cast<size_t>(i)});

    auto* video = group();
    video->push_back({"bink.intro.h4d", Kind::Video, 180'000});
    video->push_back({"bink.outro.h4d", Kind::Video, 24'000});
    video->push_back({"Bink.logo.h4d", Kind::Video, 9'000});
    // Neither header nor compression applies here, so nothing is stored and the next record's data
    // begins at the same offset.
    video->push_back({"bink.empty.h4d", Kind::Video, 0});

    auto* maps = group();
    maps->push_back({"game_maps.level1.h4d", Kind::Tiles, 65'000});
    for (int i = 2; i <= 5; ++i)
        maps->push_back({"game_maps.level" + std::to_string(i) + ".h4d", Kind::Tiles,
                         4'000u * static_cast<size_t>(i)});
    // Stored as its 16 header bytes alone.
    maps->push_back({"game_maps.empty.h4d", Kind::Tiles, 0});

    auto* bitmaps = group();
    bitmaps->push_back({"bitmap_raw.interface.main_menu.h4d", Kind::Pixels, 122'880});
    for (int i = 0; i < 19; ++i)
        bitmaps->push_back({Numbered("bitmap_raw.interface.button", i), Kind::Pixels,
                            1'024u + 256u * static_cast<size_t>(i)});

    auto* fonts = group();
    for (const char* name : {"font.main.h4d", "font.small.h4d", "font.large.h4d"})
        fonts->push_back({name, Kind::Binary, 6'000});

    auto* tables = group();
    for (const char* name : {"creature_stats", "spell_costs", "artifact_values", "hero_levels",
                             "town_growth", "skill_chances", "terrain_costs", "market_rates"})
        tables->push_back({std::string("table.") + name + ".h4d", Kind::Binary, 1'500});

    auto* objects = group();
    objects->push_back({"adv_object.town.castle.gate.h4d", Kind::Binary, 2'200});
    // Even i goes to gold and odd i to ore, both numbered by i / 2: 0 and 1 give gold_00 and
    // ore_00, and 48 gives gold_24.
    for (int i = 0; i < 49; ++i)
        objects->push_back({Numbered(i % 2 ? "adv_object.mine.ore" : "adv_object.mine.gold", i / 2),
                            Kind::Binary, 500u + 33u * static_cast<size_t>(i)});

    auto* animations = group();
    animations->push_back({"animation.combat.knight.attack.left.h4d", Kind::Pixels, 9'000});
    const char* const heroes[] = {"knight", "archer", "dragon", "monk", "mage"};
    const char* const moves[] = {"walk", "idle", "cast", "die", "attack", "defend"};
    // i % 5 picks the hero and i / 5 the move, so each of the 30 pairs comes once: i = 7 is the
    // dragon's idle.
    for (int i = 0; i < 30; ++i)
        animations->push_back(
            {std::string("animation.hero.") + heroes[i % 5] + "." + moves[i / 5] + ".h4d",
             Kind::Pixels, 2'000u + 150u * static_cast<size_t>(i)});

    auto* terrain = group();
    // Both stems share one running number, so water has 0, 3, 6 and so on, and grass the numbers
    // between.
    for (int i = 0; i < 34; ++i)
        terrain->push_back({Numbered(i % 3 ? "terrain.grass" : "terrain.water", i), Kind::Tiles,
                            700u + 80u * static_cast<size_t>(i)});

    auto* others = group();
    for (const char* name : {"actor_sequence.hero.knight.h4d", "combat_object.tree_01.h4d",
                             "castle.haven.h4d", "layers.town.haven.h4d", "transition.fade.h4d",
                             "adv_actor.knight.h4d", "combat_actor.archer.h4d",
                             "battlefield_preset_map.grass.h4d", "combat_header_table_cache.h4d"})
        others->push_back({name, Kind::Binary, 900});
    return groups;
}

// Records the index walk passes over (they carry extra bytes), after these many listed ones.
const size_t kPassedOverAfter[] = {17, 88, 163, 241};

}  // namespace

// Fills the writer and the entry list in step, so one index means the same record in both, then
// works out the offsets in a second pass once all record lengths are known.
Archive BuildDemoArchive() {
    std::vector<std::vector<Plan>> groups = PlanGroups();
    std::vector<Plan> order;
    // Each round takes the next plan of every group that still has one, which mixes the types. The
    // groups must hold at least kListedEntries plans between them, or this loop would not end;
    // they now hold exactly 300.
    for (size_t round = 0; order.size() < kListedEntries; ++round)
        for (const auto& g : groups)
            if (round < g.size() && order.size() < kListedEntries) order.push_back(g[round]);

    Archive archive;
    fixture::Archive writer;
    size_t listed = 0;
    size_t passed = 0;
    auto add = [&](const std::string& name, Kind kind, size_t size, bool isListed) {
        // The seed is the record's position plus one, so entries of equal kind and size still
        // differ. Inserting an entry changes the seeds of all that follow.
        const uint32_t seed = static_cast<uint32_t>(archive.entries.size() + 1);
        Entry e;
        e.name = name;
        e.content = MakeContent(kind, size, seed);
        e.stored = StoredBytes(TypeOf(name), e.content, seed);
        e.listed = isListed;
        fixture::Record& r = writer.AddEntry(e.name, e.stored);
        // The walk skips the second text and, on listed records, finds no extra bytes.
        if (archive.entries.size() % 7 == 3) r.second = "h4d";
        // Any extra bytes make the record one that is passed over; its payload is still stored and
        // takes up room.
        if (!isListed) r.extra = std::string("old:") + std::to_string(seed);
        // Comes last, because the seed and the choice of a second text both read the list's size
        // as this record's index.
        archive.entries.push_back(std::move(e));
    };
    for (const Plan& p : order) {
        // Runs before the listed entry is added: once 17 are listed, the first unlisted record
        // takes index 17 and seed 18.
        while (passed < std::size(kPassedOverAfter) && kPassedOverAfter[passed] == listed)
            add(Numbered("sound.unused.old_theme", static_cast<int>(passed++)), Kind::Audio, 2'000,
                false);
        add(p.name, p.kind, p.size, true);
        ++listed;
    }

    archive.bytes = writer.Bytes();
    // The writer places the data after the index, in record order.
    size_t at = 12;
    // Starting after the 12 header bytes, the sum after each record is that record's end; after
    // the last one it is where the first payload begins.
    for (size_t i = 0; i < writer.records.size(); ++i) {
        const fixture::Record& r = writer.records[i];
        at += 26 + r.name.size() + r.second.size() + r.extra.size();
        archive.entries[i].recordEnd = at;
    }
    // Unlisted entries count too, since their data lies among the rest. The size is that of the
    // stored bytes, header included, not of the content.
    for (Entry& e : archive.entries) {
        e.dataOffset = static_cast<int32_t>(at);
        e.dataSize = static_cast<int32_t>(e.stored.size());
        at += e.stored.size();
    }
    // The offsets above are computed apart from the writer's own; a change to the layout on one
    // side only that alters the total length stops here.
    if (at != archive.bytes.size())
        throw std::logic_error("demo archive layout differs from the writer's");
    return archive;
}

namespace {

// Kept apart from the program's own formatting, so that a fault there shows.
// The demo's numbers are never negative.
std::string GroupedRight14(int32_t value) {
    std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 150000 gets one at i = 3.
        // The test for i keeps 123 from becoming ",123".
        if (i && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The comparison keeps the unsigned subtraction from wrapping. The largest int32_t takes 13
    // characters with its commas, so at least one space stands before each number.
    return std::string(grouped.size() < 14 ? 14 - grouped.size() : 0, ' ') + grouped;
}

}  // namespace

// Rows keep record order and leave out the unlisted entries, so a row's index can be lower than
// its entry's index in the archive.
std::vector<std::string> ExpectedRows(const Archive& archive) {
    std::vector<std::string> rows;
    for (const Entry& e : archive.entries)
        if (e.listed)
            rows.push_back(GroupedRight14(e.dataSize) + GroupedRight14(e.dataOffset) + e.name);
    return rows;
}

}  // namespace demo
