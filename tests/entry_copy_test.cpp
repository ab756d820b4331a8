/*
 * Copies ranges of a plain file into target files in a temporary folder and checks the outcome,
 * the chunk sizes reported and what is left on disk. The fixture opens the source in slot 1; a
 * test then records a range, has a target named for it, runs the copy and looks at the result.
 * Slot 1 must stay open for further copies, while slot 2 must be closed again after success and
 * failure alike. The last tests use the file system functions directly, without slots.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "archive/RowText.h"
#include "extract/EntryCopy.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {

// Fills n bytes with a pattern that shows a copy from a wrong offset. i * 7 alone would repeat
// every 256 bytes; i / 251 grows by 1 or 2 over that distance, so bytes 256 apart differ as well.
std::string Counting(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

constexpr NamingOptions kDefaults{true, true, true};

// The copy only needs bytes at known offsets: a plain file serves as the archive.
class EntryCopyTest : public ::testing::Test {
protected:
    // The source file must be on disk before slot 1 is assigned to it and reset. The archive
    // member is already filled here, because the fixture's members are built before SetUp runs.
    void SetUp() override {
        fixture::WriteFileBytes(dir.File("test.h4r"), archive);
        SlotAssign(1, dir.File("test.h4r"));
        SlotReset(1);
    }
    // Slots are reached by number and are not members of the fixture, so they are let go here,
    // before dir is destroyed. Slot 1 may already be released, as one test does itself.
    void TearDown() override {
        SlotRelease(1);
        SlotRelease(2);
    }

    // Names a target for a range of the archive. The position goes in under row 1 first, because
    // NameTarget takes the data range from there and not from the row text. An empty dest stands
    // for the temporary folder.
    ExtractTarget Target(const std::string& entry, int32_t offset, int32_t size,
                         NamingOptions options = kDefaults, std::string dest = "") {
        SetEntryPosition(1, offset, size);
        return NameTarget(MakeRowText(size, offset, entry), 1, dest.empty() ? dir.Path() : dest,
                          options);
    }
    // Runs one copy and records the size of each chunk it reports. Clearing first keeps the chunks
    // of an earlier copy out of the comparison.
    CopyOutcome Copy(const ExtractTarget& t, bool overwrite = false) {
        chunks.clear();
        return CopyEntry(t, overwrite, [this](int32_t n) { chunks.push_back(n); });
    }
    static bool OnDisk(const ExtractTarget& t) {
        return fs::is_regular_file(NativePath(t.TargetPath()));
    }
    static std::string Contents(const ExtractTarget& t) {
        return fixture::ReadFileBytes(NativePath(t.TargetPath()));
    }

    TempFolder dir;
    const std::string archive = Counting(200000);
    std::vector<int32_t> chunks;
};

}  // namespace

TEST_F(EntryCopyTest, CopiesInChunksOfTheBufferSize) {
    const ExtractTarget t = Target("bink.big.h4d", 1234, 120000);
    ASSERT_EQ(Copy(t), CopyOutcome::Written);
    // 120000 bytes make two full chunks of 50000 and a rest of 20000.
    EXPECT_EQ(chunks, (std::vector<int32_t>{50000, 50000, 20000}));
    EXPECT_EQ(Contents(t), archive.substr(1234, 120000));
    EXPECT_TRUE(fs::is_regular_file(dir.File("bink/big.bik")));
    EXPECT_FALSE(SlotIsOpen(2));
    EXPECT_TRUE(SlotIsOpen(1));  // the run goes on with the next row
}

// Sizes of zero or less still give a file, an empty one. For game_maps and bitmap_raw the first 16
// bytes are skipped: offset 5000 and size 1000 become 5016 and 984, size 16 leaves 0, and size 10
// leaves less than nothing, which also counts as empty.
TEST_F(EntryCopyTest, DataRangeDecidesTheContents) {
    const struct {
        const char* entry;
        int32_t offset, size;
        size_t from, length;
    } cases[] = {
        {"sound.empty.h4d", 100, 0, 0, 0},
        {"sound.negative.h4d", 100, -5, 0, 0},
        {"game_maps.small.h4d", 100, 16, 0, 0},
        {"bitmap_raw.tiny.h4d", 100, 10, 0, 0},
        {"game_maps.level1.h4d", 5000, 1000, 5016, 984},
        {"bitmap_raw.pic.h4d", 5000, 1000, 5016, 984},
        {"Strings.menu.h4d", 199990, 10, 199990, 10},  // up to the archive's last byte
    };
    for (const auto& c : cases) {
        const ExtractTarget t = Target(c.entry, c.offset, c.size);
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(Copy(t), CopyOutcome::Written);
        EXPECT_TRUE(OnDisk(t));
        EXPECT_EQ(Contents(t), archive.substr(c.from, c.length));
    }
}

TEST_F(EntryCopyTest, ExistingTargetIsSkippedUnlessOverwriting) {
    // The target is sound\x.mp3.gz; an x.mp3 left by an earlier decompression counts too.
    enum After { kAbsent, kOld, kCopied };
    const struct {
        const char* existing;  // below sound/, holding "old"
        bool overwrite;
        CopyOutcome outcome;
        After target;
    } cases[] = {
        {nullptr, false, CopyOutcome::Written, kCopied},
        {"x.mp3.gz", false, CopyOutcome::Skipped, kOld},
        {"x.mp3.gz", true, CopyOutcome::Written, kCopied},
        {"x.mp3", false, CopyOutcome::Skipped, kAbsent},
        {"x.mp3", true, CopyOutcome::Written, kCopied},
        {"x.mp", false, CopyOutcome::Written, kCopied},  // only three characters are dropped
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a folder of its own, so that a file left by one case cannot count as
        // existing in the next.
        const std::string folder = "case" + std::to_string(++n);
        const std::string existing = c.existing ? dir.File(folder + "/sound/" + c.existing) : "";
        fs::create_directories(dir.File(folder + "/sound"));
        if (c.existing) fixture::WriteFileBytes(existing, "old");
        const ExtractTarget t = Target("sound.x.h4d", 10, 100, kDefaults, dir.File(folder) + "\\");
        SCOPED_TRACE(folder);
        EXPECT_EQ(Copy(t, c.overwrite), c.outcome);
        EXPECT_EQ(OnDisk(t), c.target != kAbsent);
        // kAbsent goes with the skip caused by x.mp3 alone: the copy stops before it makes
        // x.mp3.gz, so there is nothing to read.
        if (c.target != kAbsent) {
            EXPECT_EQ(Contents(t), c.target == kOld ? "old" : archive.substr(10, 100));
        }
        // A file other than the target itself is left for the decompressor to replace.
        if (c.existing && std::string(c.existing) != "x.mp3.gz") {
            EXPECT_EQ(fixture::ReadFileBytes(existing), "old");
        }
    }
}

TEST_F(EntryCopyTest, ExistenceLooksOnlyBelowTheFolder) {
    // "out\\a" less three characters would be the file "ou" beside the folder.
    fixture::WriteFileBytes(dir.File("ou"), "outside");
    fs::create_directories(dir.File("out"));
    // With all options off the target is just "a", so dropping three characters would cut into the
    // destination path itself.
    const ExtractTarget t = Target("a", 10, 100, {false, false, false}, dir.File("out") + "\\");
    EXPECT_EQ(Copy(t), CopyOutcome::Written);
    EXPECT_EQ(Contents(t), archive.substr(10, 100));
    EXPECT_EQ(fixture::ReadFileBytes(dir.File("ou")), "outside");
}

TEST_F(EntryCopyTest, FolderOfTheTargetsNameIsNoExistingFile) {
    fs::create_directories(dir.File("sound/x.mp3.gz"));
    // The folder does not count as an existing target, so the outcome is not Skipped; creating the
    // file then fails, and the folder must survive that.
    EXPECT_EQ(Copy(Target("sound.x.h4d", 0, 10), false), CopyOutcome::CannotCreate);
    EXPECT_TRUE(fs::is_directory(dir.File("sound/x.mp3.gz")));
}

// The source holds 200000 bytes. From 199000 only 1000 are left, and from 140000 there are 60000,
// reported as 50000 and 10000 before the end is noticed. The bytes already written must not remain
// as a file that looks complete.
TEST_F(EntryCopyTest, ArchiveEndingInsideTheEntryRemovesThePartialFile) {
    const struct {
        int32_t offset, size;
        std::vector<int32_t> chunks;
    } cases[] = {
        {199000, 5000, {1000}},
        {140000, 120000, {50000, 10000}},
        {300000, 10, {}},  // the data begins past the end
    };
    for (const auto& c : cases) {
        const ExtractTarget t = Target("sound.cut.h4d", c.offset, c.size);
        SCOPED_TRACE(c.offset);
        // All cases share one target name; overwriting keeps a leftover file from turning a later
        // case into a skip.
        EXPECT_EQ(Copy(t, true), CopyOutcome::ArchiveEnded);
        EXPECT_EQ(chunks, c.chunks);
        EXPECT_FALSE(OnDisk(t));
        EXPECT_FALSE(SlotIsOpen(2));
    }
}

TEST_F(EntryCopyTest, ArchiveErrorsPropagateAndLeaveNoOutput) {
    // A negative offset cannot be positioned to.
    ExtractTarget t = Target("sound.bad.h4d", -5, 10);
    EXPECT_THROW(Copy(t), IoError);
    EXPECT_FALSE(OnDisk(t));
    EXPECT_FALSE(SlotIsOpen(2));

    // With slot 1 released the copy has no open source. The error must carry its own code and not
    // come back as one of the ordinary outcomes.
    SlotRelease(1);
    t = Target("sound.closed.h4d", 0, 10);
    try {
        Copy(t);
        FAIL() << "no error with the archive closed";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), kFileNotOpen);
    }
    EXPECT_FALSE(OnDisk(t));
    EXPECT_FALSE(SlotIsOpen(2));
}

TEST_F(EntryCopyTest, OutputThatCannotBeCreatedCopiesNothing) {
    // Flat layout: the destination is not created.
    ExtractTarget t = Target("sound.x.h4d", 0, 10, {false, true, true}, dir.File("missing") + "\\");
    // The folder layout would make the missing destination; the flat layout must leave it missing
    // and report the failure.
    EXPECT_EQ(Copy(t), CopyOutcome::CannotCreate);
    EXPECT_FALSE(fs::exists(dir.File("missing")));

    // Folder layout: a file stands where a folder should be made.
    fixture::WriteFileBytes(dir.File("sound"), "file");
    t = Target("sound.music.theme.h4d", 0, 10);
    EXPECT_EQ(Copy(t), CopyOutcome::CannotCreate);
    EXPECT_EQ(fixture::ReadFileBytes(dir.File("sound")), "file");
    EXPECT_FALSE(SlotIsOpen(2));
}

TEST_F(EntryCopyTest, UnsafeTargetTouchesNothing) {
    fs::create_directories(dir.File("a/b"));
    const std::string dest = dir.File("a") + "\\b\\";
    // Flat: the pieces join again into ..\..\evil, two levels above the destination.
    ExtractTarget t = Target("..\\..\\evil", 0, 10, {false, false, false}, dest);
    // Overwriting is allowed here, so the refusal can only come from the target and not from an
    // existing file.
    EXPECT_EQ(Copy(t, true), CopyOutcome::CannotCreate);
    // Folder layout: the folder x\con\ would be made before the file.
    const ExtractTarget device = Target("x.con.y.z", 0, 10, {true, false, false}, dest);
    EXPECT_EQ(Copy(device, true), CopyOutcome::CannotCreate);

    EXPECT_FALSE(fs::exists(dir.File("evil")));
    EXPECT_TRUE(fs::is_empty(dir.File("a/b")));
    // Two entries are left in the temporary folder: test.h4r and a. Anything else would have been
    // made by the refused copies.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(EntryCopyTest, FolderLayoutCreatesEveryMissingFolder) {
    const ExtractTarget t =
        Target("sound.music.theme.h4d", 0, 300, kDefaults, dir.File("new") + "\\deeper\\");
    ASSERT_EQ(Copy(t), CopyOutcome::Written);
    EXPECT_EQ(fixture::ReadFileBytes(dir.File("new/deeper/sound/music/theme.mp3.gz")),
              archive.substr(0, 300));
}

#ifndef _WIN32
// A cap on the size of the files that this process may write makes the second chunk fail.
TEST_F(EntryCopyTest, WriteFailureRemovesThePartialFile) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the copy can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved;
    // 60000 lies between one chunk and two: the first 50000 bytes fit, and the second chunk would
    // reach 100000.
    capped.rlim_cur = 60000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    const ExtractTarget t = Target("sound.big.h4d", 0, 120000);
    const CopyOutcome outcome = Copy(t);
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write output to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(outcome, CopyOutcome::WriteFailed);
    // Only the chunk written in full is reported, not the part of the second one that still
    // fitted.
    EXPECT_EQ(chunks, std::vector<int32_t>{50000});
    EXPECT_FALSE(OnDisk(t));
    EXPECT_FALSE(SlotIsOpen(2));
}
#endif

TEST(FileSystem, ExistenceFoldersAndErasing) {
    TempFolder dir;
    const std::string nested = dir.Path() + "one\\two\\three\\";
    EXPECT_FALSE(FolderExists(nested));
    EXPECT_TRUE(ForceFolders(nested));
    EXPECT_TRUE(FolderExists(nested));
    EXPECT_TRUE(fs::is_directory(dir.File("one/two/three")));
    EXPECT_TRUE(ForceFolders(nested));  // already there
    EXPECT_FALSE(FileExists(nested));   // a folder is no file

    const std::string file = nested + "f.bin";
    fixture::WriteFileBytes(NativePath(file), "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(ForceFolders(file + "\\below"));  // a file is in the way

    EXPECT_TRUE(EraseFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(EraseFile(file));
}

TEST(FileSystem, AStampChangesWithEveryWriteAndOnlyThen) {
    TempFolder dir;
    const std::string file = dir.Path() + "plain.mp3";
    EXPECT_FALSE(FileStampOf(file));
    EXPECT_FALSE(FileStampOf(dir.Path()));  // a folder has none
    fixture::WriteFileBytes(NativePath(file), "same");
    const auto first = FileStampOf(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 4);
    EXPECT_EQ(FileStampOf(file), first);
    // The same bytes again are a change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fixture::WriteFileBytes(NativePath(file), "same");
    // The size is 4 again, so the stamps can differ only by something else, such as the write
    // time; the pause above lets the clock move on.
    const auto second = FileStampOf(file);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
}
