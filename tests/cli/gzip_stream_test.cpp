// The streaming inflater: pieces of any size give the same outcome as gzip
// reading the whole file at once.
#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "gzip/GzipStream.h"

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
    struct Case {
        const char* label;
        std::string data;
        InflateResult result;
        std::string content;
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
        {"cut short", gz.substr(0, gz.size() / 2), InflateResult::Damaged, ""},
        {"cut in the trailer", gz.substr(0, gz.size() - 3), InflateResult::Damaged, ""},
        {"second member cut", gz + gz.substr(0, 40), InflateResult::Damaged, ""},
        {"checksum fails", badCrc, InflateResult::Damaged, ""},
    };
    GzipInflater inflater;  // reused, as a run reuses it
    for (const Case& c : cases) {
        for (const size_t piece :
             {size_t{1}, size_t{2}, size_t{3}, size_t{4096}, size_t{1} << 30}) {
            SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
            if (piece < 4 && c.data.size() > 100'000) continue;  // slow, and nothing new
            Collect sink;
            EXPECT_EQ(InflateInPieces(inflater, c.data, piece, sink), c.result);
            if (c.result == InflateResult::Decompressed) {
                EXPECT_TRUE(sink.out == c.content);
            }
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
