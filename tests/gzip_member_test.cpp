// gzip members made anew: the header of the one replaced kept byte for byte,
// the content whole, the same bytes every time.
#include <gtest/gtest.h>

#include <string>

#include "gzip/GzipMember.h"
#include "gzip/GzipStream.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/SampleContent.h"

namespace {

// The bytes given, collected.
struct Collect : StringSink {
    // StringSink is constructed before text, so its constructor may only keep the reference and
    // must not use the string yet.
    Collect() : StringSink(text) {}
    std::string text;
};

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Content of 300,000 bytes goes in as 42 pieces of 7,000 and a last one of 6,000. Empty content
// makes no Push at all, so Finish alone must produce the member; the output is complete only after
// it.
std::string Encoded(const std::string& header, const std::string& content) {
    Collect out;
    GzipEncoder encoder(header, out);
    // In pieces, as a file is read.
    for (size_t at = 0; at < content.size(); at += 7000)
        EXPECT_TRUE(encoder.Push(Bytes(content) + at, std::min<size_t>(7000, content.size() - at)));
    EXPECT_TRUE(encoder.Finish());
    return out.text;
}

TEST(GzipMember, TheHeaderEndsWhereItsFlagsSay) {
    const std::string fixed("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
    auto with = [&](char flags, const std::string& rest) {
        std::string h = fixed;
        h[3] = flags;
        return h + rest;
    };
    // Lengths add up from the 10 fixed bytes: a four-letter name and its zero give 15; 2 length
    // bytes, 3 extra, 2 name, 2 comment and 2 CRC bytes give 21. The data behind is not counted.
    // The oversized extra field claims 255 bytes where 2 follow.
    const struct {
        const char* label;
        std::string bytes;
        std::optional<size_t> length;
    } cases[] = {
        {"fixed part only", fixed + "deflate data", 10},
        {"a name", with(8, std::string("name\0", 5)) + "data", 15},
        {"extra field, name, comment, header CRC",
         with(4 | 8 | 16 | 2, std::string("\x03\x00xyzn\0c\0\x12\x34", 11)) + "data", 21},
        {"a name never ended", with(8, "name"), std::nullopt},
        {"an extra field longer than the bytes", with(4, std::string("\xFF\x00xy", 4)),
         std::nullopt},
        {"reserved flags", with(0x20, ""), std::nullopt},
        {"no gzip magic", "PK\x03\x04 and so on", std::nullopt},
        {"cut inside the fixed part", fixed.substr(0, 9), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GzipHeaderLength(Bytes(c.bytes), c.bytes.size()), c.length);
    }
}

TEST(GzipMember, KeepsTheHeaderAndGivesTheContentBackTheSameEveryTime) {
    // The header is 20 bytes: 10 fixed, 9 of name and the ending zero, which is appended as a char
    // because appending a literal stops at its first zero.
    const std::string header =
        std::string("\x1F\x8B\x08\x08\x11\x22\x33\x44\x02\x03", 10) + "theme.mp3" + '\0';
    const std::string content = fixture::SampleContent(300'000);
    const std::string member = Encoded(header, content);
    EXPECT_EQ(member.substr(0, header.size()), header);
    EXPECT_EQ(Encoded(header, content), member);
    Collect inflated;
    GzipInflater inflater;
    // Push still answers Inflating after the member's last byte; only Finish tells whether the
    // member was complete.
    ASSERT_EQ(inflater.Push(Bytes(member), member.size(), inflated), InflateResult::Inflating);
    EXPECT_EQ(inflater.Finish(), InflateResult::Decompressed);
    // Compared as a bool, so a mismatch does not print two strings of 300,000 bytes.
    EXPECT_TRUE(inflated.text == content);
    // An empty file is a member too, and one with a plain header of our own.
    Collect empty;
    GzipInflater again;
    const std::string nothing = Encoded(PlainGzipHeader(), "");
    EXPECT_EQ(again.Push(Bytes(nothing), nothing.size(), empty), InflateResult::Inflating);
    EXPECT_EQ(again.Finish(), InflateResult::Decompressed);
    EXPECT_EQ(empty.text, "");
}

}  // namespace
