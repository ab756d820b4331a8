/*
 * Exercises the numbered file slots and the one transfer buffer they share. A test assigns a path
 * to a slot, opens it with SlotReset or SlotRewrite, then moves bytes between the file and
 * TransferBuffer, with BytesRead telling how much the last read delivered. Slots, buffer and
 * OffsetBase are globals that outlive a test, so the fixture sets the base before each one and
 * releases slots 1 to 3 after it. Opening for reading, seeking and reading fail by throwing
 * IoError, while SlotRewrite and SlotWrite return a nonzero code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "archive/FileSlots.h"
#include "files/IoError.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string Counting(size_t n) {
    std::string s(n, '\0');
    // Because 7 is odd, the pattern repeats only after 256 bytes. Offset 50,000 falls 80 bytes
    // into a cycle and holds 49 where offset 0 holds 1, so a second read that started over would
    // not match.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 1);
    return s;
}

class FileSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { OffsetBase = 1; }
    void TearDown() override {
        // Runs before dir is destroyed, so no slot still holds a file when the folder object goes.
        // Slots the test never opened are released as well.
        for (uint8_t slot = 1; slot <= 3; ++slot) SlotRelease(slot);
    }
    void OpenFile(const std::string& bytes) {
        fixture::WriteFileBytes(dir.File("f.bin"), bytes);
        SlotAssign(1, dir.File("f.bin"));
        SlotReset(1);
    }
    TempFolder dir;
};

// Turns a thrown IoError into its code, with 0 for no throw; other exceptions pass through to
// gtest. The plain function pointer accepts only lambdas that capture nothing.
int32_t CodeOf(void (*op)()) {
    try {
        op();
    } catch (const IoError& e) {
        return e.Code();
    }
    return 0;
}

}  // namespace

TEST_F(FileSlotsTest, ReadDeliversAtMostTheBufferSize) {
    const std::string bytes = Counting(60000);
    OpenFile(bytes);
    SlotRead(1, 60000);
    EXPECT_EQ(BytesRead, 50000);
    EXPECT_EQ(std::memcmp(TransferBuffer, bytes.data(), 50000), 0);
    SlotRead(1, 60000);  // the rest, from where the first read stopped
    EXPECT_EQ(BytesRead, 10000);
    EXPECT_EQ(std::memcmp(TransferBuffer, bytes.data() + 50000, 10000), 0);
}

TEST_F(FileSlotsTest, ReadAtOrPastTheEndDeliversNothingAndKeepsTheBuffer) {
    OpenFile("0123456789");
    SlotSeekRead(1, 0, 10);
    SlotRead(1, 5);
    EXPECT_EQ(BytesRead, 0);
    SlotSeekRead(1, 1000, 5);  // a position beyond the end is allowed
    EXPECT_EQ(BytesRead, 0);
    EXPECT_EQ(BufferText(0, 10), "0123456789");
}

TEST_F(FileSlotsTest, ShortReadLeavesTheRestOfTheBufferFromEarlierReads) {
    const std::string bytes = Counting(600);
    OpenFile(bytes);
    SlotSeekRead(1, 0, 500);
    SlotSeekRead(1, 100, 12);
    EXPECT_EQ(BufferBytes(0, 12), bytes.substr(100, 12));
    EXPECT_EQ(BufferBytes(12, 488), bytes.substr(12, 488));
}

TEST_F(FileSlotsTest, BufferReadersDecodeLittleEndian) {
    // The explicit length 10 keeps the embedded zero bytes, which would otherwise end the string
    // early. H4R then starts at 10, seven fillers run from 13, and abc starts at 20.
    OpenFile(std::string("\x0c\x00\x00\x00\xff\xff\xff\xff\x34\x12", 10) + "H4R" +
             std::string(7, 'x') + "abc");
    SlotSeekRead(1, 0, 100);
    EXPECT_EQ(BufferU32(0), 12);
    EXPECT_EQ(BufferU32(4), -1);
    EXPECT_EQ(BufferU16(8), 0x1234);
    EXPECT_EQ(BufferText(10, 3), "H4R");
    EXPECT_EQ(BufferText(20, 3), "abc");
    EXPECT_EQ(BufferText(5, 0), "");
    EXPECT_EQ(MakeU32(0x80, 0, 0, 1), INT32_MIN + 1);
    EXPECT_EQ(MakeU32(0x12, 0x34, 0x56, 0x78), 0x12345678);
}

TEST_F(FileSlotsTest, BufferReadersNeverLeaveTheBuffer) {
    std::memset(TransferBuffer, 0xAB, kTransferBufferSize);
    // Offset 49,998 with OffsetBase 1 is buffer position 49,999: two bytes
    // inside, two beyond, which read as zero.
    EXPECT_EQ(BufferU32(49998), 0xABAB);
    EXPECT_EQ(BufferU16(49999), 0xAB);
    EXPECT_EQ(BufferU16(65535), 0);
    EXPECT_EQ(BufferText(49999, 3), std::string("\xab\0\0", 3));
    EXPECT_EQ(BufferBytes(65000, 100000), std::string(100000, '\0'));
}

TEST_F(FileSlotsTest, OperationsOnAClosedSlotRaiseFileNotOpen) {
    EXPECT_EQ(CodeOf([] { SlotClose(3); }), kFileNotOpen);
    EXPECT_EQ(CodeOf([] { SlotRead(3, 10); }), kFileNotOpen);
    EXPECT_EQ(CodeOf([] { SlotSeek(3, 0); }), kFileNotOpen);
    EXPECT_EQ(CodeOf([] { SlotSize(3); }), kFileNotOpen);
    EXPECT_NE(SlotWrite(3, 10), 0);
}

TEST_F(FileSlotsTest, FailuresRaiseTheSystemsCode) {
    SlotAssign(1, dir.File("missing.h4r"));
    try {
        SlotReset(1);
        FAIL() << "opening a missing file must raise";
    } catch (const IoError& e) {
        EXPECT_NE(e.Code(), 0);
        EXPECT_NE(std::string(e.what()).find("missing.h4r"), std::string::npos);
    }
    EXPECT_FALSE(SlotIsOpen(1));

    OpenFile("abc");
    EXPECT_THROW(SlotSeek(1, -1), IoError);
    EXPECT_TRUE(SlotIsOpen(1));  // a failure leaves an open slot open
}

TEST_F(FileSlotsTest, RewriteCreatesOrEmptiesAndWriteEmptiesTheBuffer) {
    const std::string path = dir.File("out.bin");
    fixture::WriteFileBytes(path, "old contents that must go");
    SlotAssign(2, path);
    ASSERT_EQ(SlotRewrite(2), 0);
    std::memcpy(TransferBuffer, "fresh", 5);
    EXPECT_EQ(SlotWrite(2, 5), 0);
    EXPECT_EQ(SlotWrite(2, 3), 0);
    SlotClose(2);
    // Each write takes its bytes from the start of the buffer while the file position moves on:
    // fresh, then fre. The 25 old bytes would show behind these eight if the file were not
    // emptied.
    EXPECT_EQ(fixture::ReadFileBytes(path), "freshfre");

    SlotAssign(2, dir.File("no-such-folder/out.bin"));
    EXPECT_NE(SlotRewrite(2), 0);
    EXPECT_FALSE(SlotIsOpen(2));
}

TEST_F(FileSlotsTest, ReadOnlyFileOpensForReading) {
    const std::string path = dir.File("readonly.h4r");
    fixture::WriteFileBytes(path, "H4R readonly");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    SlotAssign(1, path);
    ASSERT_NO_THROW(SlotReset(1));
    SlotSeekRead(1, 0, 12);
    EXPECT_EQ(BufferText(0, 12), "H4R readonly");
    SlotClose(1);
    // Windows refuses to delete a read-only file, so write permission comes back before the
    // temporary folder goes.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

#ifdef _WIN32
TEST_F(FileSlotsTest, FileHeldOpenWithoutWriteSharingStillOpens) {
    // The running game keeps its archives open and lets others only read them.
    const std::string path = dir.File("held.h4r");
    fixture::WriteFileBytes(path, "H4R held");
    // Sharing only reads makes Windows refuse any open that asks for write access, so SlotReset
    // succeeds here only if it asks to read alone.
    const HANDLE game = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    SlotAssign(1, path);
    EXPECT_NO_THROW(SlotReset(1));
    SlotRelease(1);
    CloseHandle(game);
}
#endif
