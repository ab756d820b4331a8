// Where one entry goes: the target folder and file name from the entry's
// dotted name and the options, and the bytes to copy. NameEntry is the rule
// itself, a function of values; NameTarget is the window's way in, from a row.
#pragma once

#include <cstdint>
#include <string>

// The options that decide a row's target, as the run reads them for that row.
struct NamingOptions {
    bool createDirectories = true;  // "Create directories": folder layout, else flat
    bool withExtensions = true;     // "Extract with extensions"
    bool gzipReady = false;  // "Extract files with GZIP" and the gzip program, at the run's start
};

struct ExtractTarget {
    std::string EntryName;        // the dotted name (a row's text from character 29 on)
    std::string EntryType;        // the first piece, lower-folded
    std::string TargetExtension;  // the first piece as written, or from the extension table
    bool Decompressible = false;  // neither "bink" nor "game_maps"
    bool FolderLayout = false;    // the folder has to be created before the file
    std::string TargetFolder;     // DestinationFolder, or below it; ends in "\"
    std::string TargetName;       // may be empty: see Safe
    // ".gz" was appended, and the decompressor follows once the file is written in full.
    bool Decompress = false;
    int32_t DataOffset = 0;  // where the bytes to copy begin in the archive
    int32_t DataSize = 0;    // how many; 0 or less gives an empty file
    // The target is a file strictly below DestinationFolder (see IsInsideFolder).
    // False also for an empty TargetName, which the folder layout gives an entry
    // name without "." when no ".gz" is appended: the path is the folder itself,
    // which cannot be created as a file. An unsafe row counts as one whose output
    // cannot be created.
    bool Safe = false;

    std::string TargetPath() const { return TargetFolder + TargetName; }
};

// The characters of a row text before the entry name: size and offset columns.
constexpr int32_t kRowNameStart = 28;

// Names the target of the entry with this dotted name and data range below
// destinationFolder, a folder path (it ends in a separator). "game_maps" and
// "bitmap_raw" entries begin with 16 bytes that are not copied, whatever the
// options.
ExtractTarget NameEntry(const std::string& entryName, int32_t dataOffset, int32_t dataSize,
                        const std::string& destinationFolder, const NamingOptions& options);

// The existence rule: the target exists when a file of the first name exists,
// or one of the second, the first less its last three characters (for a ".gz"
// target, the file an earlier decompression left).
struct ExistenceNames {
    std::string target;
    std::string shortened;
};
ExistenceNames ExistenceNamesOf(const ExtractTarget& target);

// Names the target of the row at list position (from 1) with the given text,
// its data range taken from the EntryTable. Leaves the entry name's pieces in
// the PieceTable, the last one replaced by the extension when withExtensions
// is set, for other code that reads them.
ExtractTarget NameTarget(const std::string& rowText, int32_t position,
                         const std::string& destinationFolder, const NamingOptions& options);
