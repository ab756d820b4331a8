// The index walk as values, through the command line's block reads: it must
// find exactly what the window's read through its file slot finds, whatever
// the block size, and say where the damage begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/EntryTable.h"
#include "archive/IndexReader.h"
#include "archive/IndexWalk.h"
#include "archive/RowText.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/MemoryIndexSource.h"
#include "testsupport/TempFolder.h"

namespace {

class RowsView : public IndexView {
public:
    void ShowArchive(const std::string&, int32_t) override {}
    void ClearRows() override { rows.clear(); }
    void BeginRowUpdate() override {}
    void AddRow(const std::string& row) override { rows.push_back(row); }
    void EndRowUpdate() override {}
    std::vector<std::string> rows;
};

struct Walked {
    IndexOutcome outcome = IndexOutcome::NotH4R;
    std::vector<std::string> rows;
    int32_t passedOver = 0;
    int64_t damagedAt = -1;
};

Walked WalkInBlocks(const std::string& path, uint32_t blockSize,
                    IndexDetail detail = IndexDetail::Listed) {
    ArchiveFile file(path);
    BlockIndexSource source(file, blockSize);
    IndexWalk walk(source, detail);
    Walked w;
    if (!walk.ReadHeader()) return w;
    IndexEntry e;
    int32_t expectedPosition = 0;
    while (walk.Next(e)) {
        if (!e.Listed()) continue;
        EXPECT_EQ(e.position, ++expectedPosition);
        w.rows.push_back(MakeRowText(e.stored.size, e.stored.offset, e.name));
    }
    w.outcome = walk.Outcome();
    w.passedOver = walk.PassedOverCount();
    w.damagedAt = walk.DamagedAt();
    EXPECT_EQ(walk.ListedCount(), static_cast<int32_t>(w.rows.size()));
    return w;
}

// The window's read of the same file, for comparison.
Walked WalkThroughTheSlot(const std::string& path) {
    RowsView view;
    Walked w;
    w.outcome = ReadIndexRecords(path, view);
    if (w.outcome != IndexOutcome::NotH4R) w.rows = view.rows;
    return w;
}

fixture::Archive Tricky() {
    fixture::Archive a;
    a.AddRecord("sound.music.theme.h4d", 56, 1234);
    a.AddRecord("skipped", 0, 0).extra = std::string(700, 'e');
    a.AddRecord("table." + std::string(600, 'n'), 1, 2).second = std::string(300, 's');
    a.AddRecord(std::string(60000, 'h'), 3, 4).second = std::string(65535, 's');
    a.AddRecord("", -1, INT32_MIN);
    a.AddRecord("after", 5, 6);
    return a;
}

}  // namespace

TEST(IndexWalk, BlockReadsFindWhatTheSlotFindsAtEveryCut) {
    TempFolder dir;
    const std::string path = dir.File("a.h4r");
    const std::string bytes = Tricky().Bytes();
    // Cuts inside the header, inside records and at the end; blocks smaller
    // than a field, odd, and larger than the whole index.
    std::vector<size_t> cuts = {0,           5, 11, 12, 13, 30, 40, 800, 2000, bytes.size() - 1,
                                bytes.size()};
    for (size_t cut = 12; cut < 1500; cut += 37) cuts.push_back(cut);
    for (const size_t cut : cuts) {
        fixture::WriteFileBytes(path, bytes.substr(0, cut));
        const Walked expected = WalkThroughTheSlot(path);
        for (const uint32_t block : {1u, 7u, 500u, 1u << 20}) {
            SCOPED_TRACE("cut " + std::to_string(cut) + ", block " + std::to_string(block));
            const Walked got = WalkInBlocks(path, block);
            EXPECT_EQ(got.outcome, expected.outcome);
            EXPECT_EQ(got.rows, expected.rows);
            // Reading every field finds the same records and the same damage.
            const Walked everyField = WalkInBlocks(path, block, IndexDetail::EveryField);
            EXPECT_EQ(everyField.outcome, expected.outcome);
            EXPECT_EQ(everyField.rows, expected.rows);
            EXPECT_EQ(everyField.damagedAt, got.damagedAt);
        }
    }
}

TEST(IndexWalk, CountsPassedOverRecordsAndSaysWhereTheDamageBegins) {
    TempFolder dir;
    const std::string path = dir.File("a.h4r");
    fixture::Archive a;
    a.AddRecord("one", 1, 1);
    a.AddRecord("old", 2, 2).extra = "xyz";
    a.AddRecord("three", 3, 3);
    a.AddRecord("four", 4, 4);
    const std::string bytes = a.Bytes();
    const int64_t fourth = 12 + (26 + 3) + (26 + 3 + 3) + (26 + 5);

    fixture::WriteFileBytes(path, bytes);
    Walked w = WalkInBlocks(path, 1 << 20);
    EXPECT_EQ(w.outcome, IndexOutcome::Listed);
    EXPECT_EQ(w.rows.size(), 3u);
    EXPECT_EQ(w.passedOver, 1);

    fixture::WriteFileBytes(path, bytes.substr(0, fourth + 20));
    w = WalkInBlocks(path, 1 << 20);
    EXPECT_EQ(w.outcome, IndexOutcome::Damaged);
    EXPECT_EQ(w.rows.size(), 2u);
    EXPECT_EQ(w.damagedAt, fourth);
}

TEST(IndexWalk, FuzzInputsWalkAlikeBothWays) {
    for (const auto& entry : std::filesystem::directory_iterator(H4RX_FUZZ_INPUTS)) {
        SCOPED_TRACE(entry.path().filename().string());
        const Walked expected = WalkThroughTheSlot(entry.path().string());
        const Walked got = WalkInBlocks(entry.path().string(), 64);
        EXPECT_EQ(got.outcome, expected.outcome);
        EXPECT_EQ(got.rows, expected.rows);
    }
}

TEST(IndexWalk, EveryFieldGivesEachRecordsBytesAsTheyAre) {
    fixture::Archive a;
    a.headerUnused = "\x01\x02\x03\x04\x05";
    fixture::Record& first = a.AddRecord("sound.a.h4d", 1, 2);
    first.afterSize = "ABCDEFGH";
    first.second = "2nd";
    first.afterThirdLength = "wxyz";
    fixture::Record& old = a.AddRecord("old.name", 3, 4);
    old.extra = std::string("\0\xFF", 2);
    old.afterThirdLength = "1234";
    a.AddRecord("last", 5, 6);
    const std::string bytes = a.Bytes();
    MemoryIndexSource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    IndexWalk walk(source, IndexDetail::EveryField);
    ASSERT_TRUE(walk.ReadHeader());
    EXPECT_EQ(walk.HeaderUnused(), "\x01\x02\x03\x04\x05");
    const struct {
        std::string name;
        int32_t position;
        RecordFields fields;
    } expected[] = {
        {"sound.a.h4d", 1, {"ABCDEFGH", "2nd", "wxyz", ""}},
        {"old.name", 0, {std::string(8, '\0'), "", "1234", std::string("\0\xFF", 2)}},
        {"last", 2, {std::string(8, '\0'), "", std::string(4, '\0'), ""}},
    };
    IndexEntry e;
    for (const auto& x : expected) {
        ASSERT_TRUE(walk.Next(e)) << x.name;
        EXPECT_EQ(e.name, x.name);
        EXPECT_EQ(e.position, x.position);
        EXPECT_EQ(walk.Fields().afterSize, x.fields.afterSize) << x.name;
        EXPECT_EQ(walk.Fields().second, x.fields.second) << x.name;
        EXPECT_EQ(walk.Fields().afterThirdLength, x.fields.afterThirdLength) << x.name;
        EXPECT_EQ(walk.Fields().extra, x.fields.extra) << x.name;
    }
    EXPECT_FALSE(walk.Next(e));
    EXPECT_EQ(walk.Outcome(), IndexOutcome::Listed);

    // As the window reads it, a record passed over keeps its name unread.
    IndexWalk listed(source);
    ASSERT_TRUE(listed.ReadHeader());
    ASSERT_TRUE(listed.Next(e) && listed.Next(e));
    EXPECT_EQ(e.position, 0);
    EXPECT_EQ(e.name, "");
}
