// The streaming inflater: pieces of any size give the same outcome as gzip
// reading the whole file at once.
#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "gzip/GzipStream.h"
#include "gzip/WholeInflater.h"

namespace {

class Collect : public InflateSink {
public:
    bool Write(const uint8_t* bytes, size_t count) override {
        out.append(reinterpret_cast<const char*>(bytes), count);
        return out.size() <= limit;
    }
    std::string out;
    size_t limit = std::string::npos;
};

InflateResult InflateInPieces(GzipInflater& inflater, const std::string& data, size_t piece,
                              Collect& sink) {
    inflater.Reset();
    for (size_t at = 0; at < data.size(); at += piece) {
        const InflateResult r = inflater.Push(reinterpret_cast<const uint8_t*>(data.data()) + at,
                                              std::min(piece, data.size() - at), sink);
        if (r != InflateResult::Inflating) return r;
    }
    return inflater.Finish();
}

std::string Noise(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 7;
    for (char& c : s) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    return s;
}

}  // namespace

TEST(GzipInflater, PiecesOfAnySizeGiveWhatGzipGives) {
    const std::string big = Noise(700'000);
    const std::string gz = fixture::GzipMember(big);
    std::string badCrc = gz;
    badCrc[badCrc.size() - 8] ^= 1;
    const std::string small = Noise(140);
    std::string smallBadCrc = fixture::GzipMember(small);
    smallBadCrc[smallBadCrc.size() - 8] ^= 1;
    struct Case {
        const char* label;
        std::string data;
        InflateResult result;
        std::string content;
        bool whole = true;          // all of content, else a part of it from its start
        bool onlyTheCheck = false;  // inflated to its end; its CRC-32 or length disagrees
    } cases[] = {
        {"one member", gz, InflateResult::Decompressed, big},
        {"members joined",
         fixture::GzipMember("ab") + fixture::GzipMember("") + fixture::GzipMember("cd"),
         InflateResult::Decompressed, "abcd"},
        {"trailing zeros ignored", fixture::GzipMember("x") + std::string(9, '\0'),
         InflateResult::Decompressed, "x"},
        {"one stray byte ignored", fixture::GzipMember("x") + "\x1f", InflateResult::Decompressed,
         "x"},
        {"empty", "", InflateResult::NotGzip, ""},
        {"one byte", "\x1f", InflateResult::NotGzip, ""},
        {"zlib, not gzip", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8),
         InflateResult::NotGzip, ""},
        // Damaged: what inflated before the damage was found, as gzip -dc
        // writes it; a checksum is found to fail after the last byte.
        {"cut short", gz.substr(0, gz.size() / 2), InflateResult::Damaged, big, false},
        {"cut in the trailer", gz.substr(0, gz.size() - 3), InflateResult::Damaged, big},
        {"second member cut", gz + gz.substr(0, 40), InflateResult::Damaged, big + big, false},
        {"checksum fails", badCrc, InflateResult::Damaged, big, true, true},
        {"small, checksum fails", smallBadCrc, InflateResult::Damaged, small, true, true},
        {"length fails", gz.substr(0, gz.size() - 1) + "\x7f", InflateResult::Damaged, big, true,
         true},
        // The first block's type the reserved one, 3.
        {"corrupt", gz.substr(0, 10) + "\x07" + gz.substr(11), InflateResult::Damaged, big, false},
    };
    GzipInflater inflater;  // reused, as a run reuses it
    for (const Case& c : cases) {
        for (const size_t piece :
             {size_t{1}, size_t{2}, size_t{3}, size_t{4096}, size_t{1} << 30}) {
            SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
            if (piece < 4 && c.data.size() > 100'000) continue;  // slow, and nothing new
            Collect sink;
            EXPECT_EQ(InflateInPieces(inflater, c.data, piece, sink), c.result);
            EXPECT_TRUE(c.whole ? sink.out == c.content
                                : c.content.compare(0, sink.out.size(), sink.out) == 0)
                << sink.out.size() << " bytes";
            EXPECT_EQ(inflater.OnlyItsCheckFailed(), c.onlyTheCheck);
        }
    }
}

TEST(GzipInflater, ASinkThatRefusesStopsIt) {
    GzipInflater inflater;
    Collect sink;
    sink.limit = 1000;
    EXPECT_EQ(InflateInPieces(inflater, fixture::GzipMember(Noise(500'000)), 65536, sink),
              InflateResult::SinkFailed);
}

TEST(GzipInflater, CutShortGivesWhatInflatedBeforeTheCut) {
    const std::string big = Noise(700'000);
    const std::string gz = fixture::GzipMember(big);
    GzipInflater inflater;
    Collect sink;
    EXPECT_EQ(InflateInPieces(inflater, gz.substr(0, gz.size() / 2), 4096, sink),
              InflateResult::Damaged);
    EXPECT_GT(sink.out.size(), 300'000u);  // most of the half that came
    EXPECT_TRUE(big.compare(0, sink.out.size(), sink.out) == 0);
}

// The whole-entry inflater (libdeflate where the system has it) hands on the
// same bytes as the streaming one, damaged data too: all of it where only
// the trailer's CRC-32 or length disagrees.
TEST(WholeInflater, GivesWhatTheStreamingInflaterGives) {
    const std::string big = Noise(700'000);
    for (const std::string& content : {std::string("theme"), big}) {
        const std::string gz = fixture::GzipMember(content);
        std::string badCrc = gz, badLength = gz;
        badCrc[badCrc.size() - 8] ^= 1;
        badLength[badLength.size() - 4] ^= 1;
        const struct {
            const char* label;
            std::string data;
            InflateResult result;
            bool whole;  // all of the content, else a part of it from its start
        } cases[] = {
            {"whole", gz, InflateResult::Decompressed, true},
            {"checksum fails", badCrc, InflateResult::Damaged, true},
            {"length fails", badLength, InflateResult::Damaged, true},
            {"cut in the trailer", gz.substr(0, gz.size() - 1), InflateResult::Damaged, true},
            {"cut short", gz.substr(0, gz.size() / 2), InflateResult::Damaged, false},
        };
        WholeInflater whole;  // reused, as a run reuses it
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(content.size()) +
                         " bytes inflated");
            GzipInflater streaming;
            Collect fromWhole, fromStreaming;
            const InflateResult result = whole.Inflate(
                reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), fromWhole);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(result, InflateInPieces(streaming, c.data, 1 << 20, fromStreaming));
            EXPECT_TRUE(fromWhole.out == fromStreaming.out);
            EXPECT_TRUE(c.whole ? fromWhole.out == content
                                : content.compare(0, fromWhole.out.size(), fromWhole.out) == 0)
                << fromWhole.out.size() << " of " << content.size() << " bytes";
            EXPECT_EQ(whole.OnlyItsCheckFailed(), c.label == std::string("checksum fails") ||
                                                      c.label == std::string("length fails"));
        }
    }
}

// A run's rooms: a room given back goes to the next entry that fits it, and
// the rooms never add up to more than the limit.
TEST(InflationRooms, AreReusedAndStayWithinTheirLimit) {
    InflationRooms rooms(1 << 20);
    const uint8_t* first = nullptr;
    {
        const InflationRooms::Lease a = rooms.Take(600'000);
        ASSERT_NE(a.Bytes(), nullptr);
        first = a.Bytes();
        EXPECT_EQ(rooms.Take(600'000).Bytes(), nullptr);  // two would pass the limit
        EXPECT_NE(rooms.Take(100'000).Bytes(), nullptr);  // a smaller one fits beside it
    }
    const InflationRooms::Lease again = rooms.Take(500'000);
    EXPECT_EQ(again.Bytes(), first);
    EXPECT_EQ(rooms.Take(2 << 20).Bytes(), nullptr);
}

// An entry that finds no room left streams, and gives the same bytes; the
// room an entry took is back once it is inflated.
TEST(InflationRooms, AnEntryWithoutARoomStreams) {
    const std::string content = Noise(700'000);
    std::string badCrc = fixture::GzipMember(content);
    badCrc[badCrc.size() - 8] ^= 1;
    for (const std::string& data : {fixture::GzipMember(content), badCrc}) {
        InflationRooms rooms(1 << 20);
        WholeInflater inflater(&rooms);
        Collect withRoom, streamed;
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        const InflateResult result = inflater.Inflate(bytes, data.size(), withRoom);
        EXPECT_TRUE(withRoom.out == content);
        // The entry gave its room back; held here, no other fits the limit.
        const InflationRooms::Lease taken = rooms.Take(content.size() + 1);
        ASSERT_NE(taken.Bytes(), nullptr);
        EXPECT_EQ(inflater.Inflate(bytes, data.size(), streamed), result);
        EXPECT_TRUE(streamed.out == content);
    }
}
