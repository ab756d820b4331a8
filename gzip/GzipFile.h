// Decompresses a whole gzip file into another file, all or nothing.
#pragma once

#include <string>

// How a decompressor run ended. gzip_win and the WinZip stand-in exit with
// these values, so that their tests and a user's script can tell a refused
// command line from damaged data. The window does not read them: it judges a
// run by the files it leaves.
enum class GzipOutcome : int {
    Decompressed = 0,
    BadParameters = 1,
    CannotRead = 2,
    NotGzip = 3,
    Damaged = 4,  // truncated, corrupt or failing its CRC or length check
    CannotWrite = 5,
    SourceKept = 6,  // the output is complete, but the .gz file could not be removed
};

// Every member of the gzip file source, one after another as gzip does, goes
// into target, which is replaced only once all of them have decompressed
// cleanly. On failure target is as it was and no partial file is left.
GzipOutcome DecompressGzipFile(const std::string& source, const std::string& target);
