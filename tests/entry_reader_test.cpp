// The reader keeps a chunk of the archive and serves later entries from it:
// whatever order the entries are asked in, each gets exactly its own bytes.
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "archive/EntryReader.h"
#include "testsupport/TempFolder.h"

namespace {

std::string ReadAll(EntryReader& reader, ArchiveFile& file, int32_t offset, int32_t size,
                    EntryReader::Outcome& outcome) {
    std::string got;
    outcome = reader.Read(file, {offset, size}, [&](const uint8_t* bytes, size_t count) {
        got.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    });
    return got;
}

TEST(EntryReader, EachRangeGetsItsOwnBytesInAnyOrder) {
    TempFolder temp;
    std::string content(100, '\0');
    for (int i = 0; i < 100; ++i) content[i] = static_cast<char>(i);
    const std::string path = temp.File("data");
    std::ofstream(path, std::ios::binary) << content;
    ArchiveFile file(path);

    struct Range {
        int32_t offset, size;
    };
    // A chunk of 16 bytes: entries one after another, inside one chunk,
    // across chunks, longer than a chunk, backwards, far ahead, empty, up to the end.
    const std::vector<Range> ranges = {{0, 5},  {5, 7},  {12, 10}, {22, 40}, {62, 3},
                                       {3, 20}, {90, 4}, {40, 0},  {94, 6},  {1, 99}};
    EntryReader reader(16);
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.offset) + "+" + std::to_string(r.size));
        EntryReader::Outcome outcome;
        EXPECT_EQ(ReadAll(reader, file, r.offset, r.size, outcome),
                  content.substr(r.offset, r.size));
        EXPECT_EQ(outcome, EntryReader::Outcome::Read);
    }
}

// Shared bytes stay as they were read while they are held, however many
// reads follow: a chunk an entry holds is never read into again; the reader
// takes another and, once every entry has let a chunk go, uses it again.
TEST(EntryReader, SharedBytesStayTheirsWhileHeld) {
    TempFolder temp;
    std::string content(400, '\0');
    for (int i = 0; i < 400; ++i) content[i] = static_cast<char>(i * 7);
    const std::string path = temp.File("data");
    std::ofstream(path, std::ios::binary) << content;
    ArchiveFile file(path);

    EntryReader reader(16);
    const auto text = [](const SharedStored& shared) {
        const std::span<const uint8_t> bytes = shared.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    for (const bool letGoAsRead : {false, true}) {
        SCOPED_TRACE(letGoAsRead ? "let go as read" : "all held to the end");
        std::vector<SharedStored> held;
        std::vector<std::pair<int32_t, int32_t>> ranges;
        // Inside chunks, across them, longer than one, empty, and backwards.
        for (int32_t at = 0, size = 1; at + size <= 400; at += size, size = size % 23 + 3)
            ranges.push_back({at, size});
        ranges.push_back({5, 0});
        ranges.push_back({0, 40});
        for (const auto& [offset, size] : ranges) {
            SharedStored shared;
            ASSERT_EQ(reader.Share(file, {offset, size}, shared), EntryReader::Outcome::Read);
            EXPECT_EQ(text(shared), content.substr(offset, size));
            if (!letGoAsRead) held.push_back(std::move(shared));
        }
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(text(held[i]), content.substr(ranges[i].first, ranges[i].second)) << i;
    }
}

TEST(EntryReader, AFileThatShrankEndsTheRead) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows does not let an open file be emptied";
#endif
    TempFolder temp;
    const std::string path = temp.File("data");
    std::ofstream(path, std::ios::binary) << std::string(64, 'x');
    ArchiveFile file(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(20, 'y');
    EntryReader reader(16);
    EntryReader::Outcome outcome;
    ReadAll(reader, file, 0, 10, outcome);
    EXPECT_EQ(outcome, EntryReader::Outcome::Read);
    const std::string rest = ReadAll(reader, file, 10, 30, outcome);
    EXPECT_EQ(outcome, EntryReader::Outcome::Ended);
    EXPECT_EQ(rest, std::string(10, 'y'));
}

}  // namespace
