#include <gtest/gtest.h>

#include "extract/DecompressorCommands.h"

TEST(DecompressorCommands, ParameterTextsPieceByPiece) {
    EXPECT_EQ(GzipParameters("C:\\Out\\sound\\", "x.mp3.gz"), "-dfq \"C:\\Out\\sound\\x.mp3.gz\"");
    EXPECT_EQ(WinZipParameters("C:\\Out\\sound\\", "x.mp3.gz"),
              "-min -e -o \"C:\\Out\\sound\\x.mp3.gz\" \"C:\\Out\\sound\\\"");
    // Spaces stay inside the quotes; nothing is escaped.
    EXPECT_EQ(GzipParameters("D:\\My Out\\", ".gz"), "-dfq \"D:\\My Out\\.gz\"");
}
