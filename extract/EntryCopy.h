// Writes one named target: the existence and overwrite rule, the folder, and
// the chunked copy from the archive in file slot 1 through slot 2.
#pragma once

#include <cstdint>
#include <functional>

#include "extract/TargetNaming.h"

enum class CopyOutcome {
    Written,       // created and written in full, and closed
    Skipped,       // the target exists and overwriting is off: nothing touched
    CannotCreate,  // unsafe, or the output could not be created: nothing copied
    WriteFailed,   // a write (or the closing) of the output failed; the partial file is removed
    ArchiveEnded,  // the archive ended inside the entry's data; the partial file is removed
};

// The maximum bytes moved per read and write: the transfer buffer's size.
constexpr int32_t kCopyChunk = 50000;

// Copies the target's data range from the archive open in slot 1 to a new file
// at TargetPath(), unless overwrite is off and the existence rule finds a file
// (ExistenceNamesOf: one named TargetPath(), or one named by that text less its
// last three characters, below the folder). In the folder layout the folders
// are made when the file's creation finds one missing (a failure there shows
// up as CannotCreate). An unsafe target touches nothing. I/O errors
// of slot 1 (seek, read) propagate as IoError; slot 2 is then closed and the
// partial output removed, as after every outcome but Written. onChunk, for
// tests, sees the byte count of each chunk written.
CopyOutcome CopyEntry(const ExtractTarget& target, bool overwrite,
                      const std::function<void(int32_t)>& onChunk = {});

// The decompressor only ever sees a file that was created and written in full.
inline bool RunsDecompressor(const ExtractTarget& target, CopyOutcome outcome) {
    return target.Decompress && outcome == CopyOutcome::Written;
}
