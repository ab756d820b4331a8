#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "archive/IndexReader.h"
#include "files/IoError.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"

namespace {

// Records what the reader asks of the window.
class RecordingView : public IndexView {
public:
    void ShowArchive(const std::string& p, int32_t size) override {
        path = p;
        fileSize = size;
        events += "show;";
    }
    void ClearRows() override {
        rows.clear();
        events += "clear;";
    }
    void BeginRowUpdate() override { events += "begin;"; }
    void AddRow(const std::string& row) override {
        rows.push_back(row);
        if (onAddRow) onAddRow();
    }
    void EndRowUpdate() override { events += "end;"; }

    std::string path, events;
    int32_t fileSize = -1;
    std::vector<std::string> rows;
    std::function<void()> onAddRow;
};

class IndexReaderTest : public ::testing::Test {
protected:
    IndexOutcome Read(const std::string& bytes) {
        fixture::WriteFileBytes(path, bytes);
        return ReadIndexRecords(path, view);
    }
    IndexOutcome Read(const fixture::Archive& archive) { return Read(archive.Bytes()); }
    std::string Name(size_t row) const { return view.rows.at(row).substr(28); }

    TempFolder dir;
    std::string path = dir.File("test.h4r");
    RecordingView view;
};

}  // namespace

TEST_F(IndexReaderTest, ListsRecordsInFileOrderWithRowTexts) {
    fixture::Archive a;
    a.AddRecord("sound.music.theme.h4d", 56, 1234);
    a.AddRecord("bink.intro.h4d", 2000000, 1);
    ASSERT_EQ(Read(a), IndexOutcome::Listed);
    EXPECT_EQ(view.events, "show;clear;begin;end;");
    EXPECT_EQ(view.path, path);
    EXPECT_EQ(view.fileSize, static_cast<int32_t>(a.Bytes().size()));
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0], std::string(9, ' ') + "1,234" + std::string(12, ' ') + "56" +
                                "sound.music.theme.h4d");
    EXPECT_EQ(view.rows[1],
              std::string(13, ' ') + "1" + std::string(5, ' ') + "2,000,000" + "bink.intro.h4d");
    EXPECT_EQ(ListedCount, 2);
    EXPECT_EQ(EntryTable[1].DataOffset, 56);
    EXPECT_EQ(EntryTable[1].DataSize, 1234);
    EXPECT_EQ(EntryTable[2].DataOffset, 2000000);
    EXPECT_FALSE(SlotIsOpen(1));
    EXPECT_EQ(OffsetBase, 1);
}

TEST_F(IndexReaderTest, PassesOverRecordsWithExtraBytes) {
    fixture::Archive a;
    a.AddRecord("first", 10, 1);
    a.AddRecord("skipped", 20, 2).extra = "12345";
    a.AddRecord("third", 30, 3).second = "second text";
    ASSERT_EQ(Read(a), IndexOutcome::Listed);
    ASSERT_EQ(ListedCount, 2);
    EXPECT_EQ(Name(0), "first");
    EXPECT_EQ(Name(1), "third");
    EXPECT_EQ(EntryTable[2].DataOffset, 30);
    EXPECT_EQ(EntryTable[2].DataSize, 3);
}

TEST_F(IndexReaderTest, ExtremeFieldValues) {
    fixture::Archive a;
    a.AddRecord("", -1, -1);
    a.AddRecord("min", INT32_MIN, INT32_MAX);
    ASSERT_EQ(Read(a), IndexOutcome::Listed);
    EXPECT_EQ(view.rows[0], std::string(12, ' ') + "-1" + std::string(12, ' ') + "-1");
    EXPECT_EQ(view.rows[0].size(), 28u);
    EXPECT_EQ(view.rows[1], " 2,147,483,647-2,147,483,648min");
}

TEST_F(IndexReaderTest, LongRecordsAreReadInFull) {
    const std::string longName = "table." + std::string(400, 'n');  // L1 + L2 > 478
    const std::string hugeName(60000, 'h');                         // beyond the buffer
    fixture::Archive a;
    a.AddRecord(longName, 1, 2).second = std::string(300, 's');
    a.AddRecord("skipped", 0, 0).extra = std::string(65535, 'e');
    a.AddRecord(hugeName, 3, 4).second = std::string(65535, 's');
    a.AddRecord("after", 5, 6);
    ASSERT_EQ(Read(a), IndexOutcome::Listed);
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(Name(0), longName);
    EXPECT_EQ(Name(1), hugeName);
    EXPECT_EQ(Name(2), "after");
    EXPECT_EQ(EntryTable[3].DataOffset, 5);
}

TEST_F(IndexReaderTest, RejectsFilesWithoutTheMagicAndChangesNothing) {
    fixture::Archive good;
    good.AddRecord("kept", 1, 2);
    ASSERT_EQ(Read(good), IndexOutcome::Listed);
    const RecordingView before = view;

    for (const std::string& bytes :
         {std::string("h4r") + std::string(20, '\0'), std::string("H4r") + std::string(20, '\0'),
          std::string(""), std::string("H4R\0\0\0\0\0\1\0\0", 11)}) {
        view.events.clear();
        EXPECT_EQ(Read(bytes), IndexOutcome::NotH4R) << bytes.size();
        EXPECT_EQ(view.events, "");
        EXPECT_EQ(view.rows, before.rows);
        EXPECT_EQ(ListedCount, 1);
        EXPECT_FALSE(SlotIsOpen(1));
    }
    // A short file never borrows a magic left in the buffer by an earlier read.
    EXPECT_EQ(Read(std::string("H4")), IndexOutcome::NotH4R);
}

TEST_F(IndexReaderTest, ZeroOrNegativeCountListsNothing) {
    for (int32_t count : {0, -5, INT32_MIN}) {
        fixture::Archive a;
        a.AddRecord("never", 1, 1);
        a.entryCount = count;
        view.rows = {"stale"};
        ASSERT_EQ(Read(a), IndexOutcome::Listed) << count;
        EXPECT_TRUE(view.rows.empty());
        EXPECT_EQ(ListedCount, 0);
        EXPECT_EQ(view.path, path);
    }
}

TEST_F(IndexReaderTest, TruncatedIndexListsTheRecordsBeforeTheDamage) {
    fixture::Archive a;
    a.AddRecord("one", 1, 1);
    a.AddRecord("two", 2, 2).extra = "xyz";
    a.AddRecord("three", 3, 3).second = "ss";
    const std::string bytes = a.Bytes();
    const size_t end1 = 12 + 26 + 3, end2 = end1 + 26 + 3 + 3, end3 = end2 + 26 + 5 + 2;
    ASSERT_EQ(bytes.size(), end3);
    // Cut the file at every length inside the index (libarchive-style sweep).
    for (size_t cut = 12; cut < end3; ++cut) {
        const IndexOutcome outcome = Read(bytes.substr(0, cut));
        EXPECT_EQ(outcome, IndexOutcome::Damaged) << cut;
        const size_t expected = cut < end1 ? 0 : cut < end3 ? 1 : 2;
        EXPECT_EQ(view.rows.size(), expected) << cut;
        EXPECT_EQ(ListedCount, static_cast<int32_t>(expected)) << cut;
        EXPECT_FALSE(SlotIsOpen(1));
    }
}

TEST_F(IndexReaderTest, CountBeyondTheRecordsOrLengthsPastTheEndAreDamage) {
    fixture::Archive a;
    a.AddRecord("one", 1, 1);
    a.AddRecord("two", 2, 2);
    a.entryCount = 1000;
    EXPECT_EQ(Read(a), IndexOutcome::Damaged);
    EXPECT_EQ(ListedCount, 2);

    for (auto field : {&fixture::Record::nameLength, &fixture::Record::secondLength,
                       &fixture::Record::thirdLength}) {
        fixture::Archive hostile;
        hostile.AddRecord("ok", 1, 1);
        hostile.AddRecord("liar", 2, 2).*field = 0xFFFF;
        EXPECT_EQ(Read(hostile), IndexOutcome::Damaged);
        EXPECT_EQ(ListedCount, 1);
        EXPECT_EQ(Name(0), "ok");
    }
}

TEST_F(IndexReaderTest, TableGrowsPastItsFirstPositions) {
    fixture::Archive a;
    const int32_t n = kEntryTablePositions + 5;
    for (int32_t i = 1; i <= n; ++i) a.AddRecord("e", i, i * 2);
    ASSERT_EQ(Read(a), IndexOutcome::Listed);
    EXPECT_EQ(ListedCount, n);
    EXPECT_EQ(EntryTable[n].DataOffset, n);
    EXPECT_EQ(EntryTable[n].DataSize, 2 * n);
}

TEST_F(IndexReaderTest, IoErrorDuringTheWalkEndsTheUpdateAndClosesTheSlot) {
    fixture::Archive a;
    for (int i = 0; i < 5; ++i) a.AddRecord("e", i, i);
    // The archive's handle goes away after the second row.
    view.onAddRow = [this] {
        if (view.rows.size() == 2) SlotRelease(1);
    };
    try {
        Read(a);
        FAIL() << "a failed read must raise";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), kFileNotOpen);
    }
    EXPECT_EQ(view.events, "show;clear;begin;end;");
    EXPECT_EQ(ListedCount, 2);
    EXPECT_FALSE(SlotIsOpen(1));
}

TEST_F(IndexReaderTest, ReadOnlyArchiveLists) {
    fixture::Archive a;
    a.AddRecord("sound.x", 1, 1);
    fixture::WriteFileBytes(path, a.Bytes());
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(ReadIndexRecords(path, view), IndexOutcome::Listed);
    EXPECT_EQ(ListedCount, 1);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(IndexReaderTest, MissingFileRaises) {
    EXPECT_THROW(ReadIndexRecords(dir.File("nope.h4r"), view), IoError);
    EXPECT_EQ(view.events, "");
}
