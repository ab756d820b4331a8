// The demo archive keeps its promises: every entry's stored bytes give back its
// content under its type's rule, and it holds the cases extraction must meet.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <set>

#include "testsupport/DemoArchive.h"

namespace {

// Inflates one complete gzip stream. The window bits 15 + 16 make zlib take only a gzip wrapper,
// so raw or zlib-wrapped deflate data fails. A stream that is empty or cut short ends the loop
// with Z_BUF_ERROR instead of Z_STREAM_END, and the status check reports it.
std::string Gunzip(const std::string& stream) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::string out;
    char chunk[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left over, so the difference is what this round produced; a partly
        // filled last round counts too.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the gzip stream";
    inflateEnd(&z);
    return out;
}

// A name without a dot is its own type: find gives npos, and substr then takes the whole name.
std::string TypeOf(const std::string& name) {
    std::string type = name.substr(0, name.find('.'));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return type;
}

TEST(DemoArchive, EachEntryGivesBackItsContentUnderItsTypesRule) {
    const demo::Archive archive = demo::BuildDemoArchive();
    for (const demo::Entry& e : archive.entries) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(archive.bytes.substr(static_cast<size_t>(e.dataOffset),
                                       static_cast<size_t>(e.dataSize)),
                  e.stored);
        const std::string type = TypeOf(e.name);
        std::string data = e.stored;
        // Both types begin with 16 header bytes, but only bitmap_raw has gzip behind them; the
        // rest of a game_maps entry is compared as it is.
        if (type == "game_maps" || type == "bitmap_raw") {
            ASSERT_GE(data.size(), 16u);
            data.erase(0, 16);
        }
        if (type != "bink" && type != "game_maps") data = Gunzip(data);
        EXPECT_EQ(data, e.content);
    }
}

TEST(DemoArchive, HoldsTheCasesExtractionMustMeet) {
    const demo::Archive archive = demo::BuildDemoArchive();
    EXPECT_EQ(archive.bytes, demo::BuildDemoArchive().bytes) << "not the same on every build";
    EXPECT_LT(archive.bytes.size(), 4u << 20);

    size_t passedOver = 0;
    bool storedEmpty = false, contentOver120000 = false, storedOverOneChunk = false;
    std::set<std::string> types, firstPieces;
    for (const demo::Entry& e : archive.entries) {
        // Unlisted entries are only counted, so they cannot supply a case or a type that the
        // checks below ask for.
        if (!e.listed) {
            ++passedOver;
            continue;
        }
        storedEmpty |= e.stored.empty();
        contentOver120000 |= e.content.size() > 120'000;
        storedOverOneChunk |= e.stored.size() > 50'000;
        types.insert(TypeOf(e.name));
        // TypeOf folds the case, so the first piece is also kept as written, for the check on
        // capitals.
        firstPieces.insert(e.name.substr(0, e.name.find('.')));
    }
    EXPECT_GE(passedOver, 3u);
    EXPECT_LE(passedOver, 5u);
    EXPECT_EQ(demo::ExpectedRows(archive).size(), archive.entries.size() - passedOver);
    EXPECT_TRUE(storedEmpty);
    EXPECT_TRUE(contentOver120000);
    EXPECT_TRUE(storedOverOneChunk);
    for (const char* type :
         {"sound", "bink", "game_maps", "bitmap_raw", "strings", "font", "table"})
        EXPECT_TRUE(types.count(type)) << type;
    EXPECT_TRUE(firstPieces.count("Bink") && firstPieces.count("Strings"))
        << "types written in capitals";
}

}  // namespace
