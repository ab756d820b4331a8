// What an entry's dotted name says, as three rules, each a function of
// values: the entry's type; its data range in the archive; and its target
// relative to the folder it is extracted into, from the name and the
// options. Each face joins the target to its own folder and checks it with
// the path-safety rule (PathSafety.h): the window below DestinationFolder
// (TargetNaming.h), the command line below its output folder.
#pragma once

#include <cstdint>
#include <string>

// The type: the name's first dotted piece, lower-folded ("Bink.logo" is "bink").
std::string EntryTypeOf(const std::string& entryName);
// Every type but "bink" and "game_maps" is stored as gzip data.
bool IsCompressedType(const std::string& entryType);

// Where an entry's own bytes lie in the archive. "game_maps" and "bitmap_raw"
// entries begin with a 16-byte header of the archive's that is not part of
// the file: the range skips it, whatever the options. A size of 0 or less
// stands for no bytes.
struct DataRange {
    int32_t offset = 0;
    int32_t size = 0;
};
DataRange DataRangeOf(const std::string& entryType, int32_t dataOffset, int32_t dataSize);

// The options that decide a target, as the window's check boxes give them.
struct NamingOptions {
    bool createDirectories = true;  // "Create directories": folder layout, else flat
    bool withExtensions = true;     // "Extract with extensions"
    bool gzipReady = false;         // "Extract files with GZIP" and a decompressor at hand
};

// An entry's target relative to the folder it goes into.
struct RelativeTarget {
    // The first piece as written, or from the extension table (sound is
    // "mp3", bink "bik", game_maps "h4c", bitmap_raw "raw").
    std::string extension;
    bool folderLayout = false;  // the folders have to be made before the file
    std::string folder;         // "" or the folder pieces, each followed by "\"
    std::string name;           // may be empty: the folder layout of a name without "."
    // ".gz" was appended, and the file is to be decompressed once written in full.
    bool decompress = false;

    std::string Path() const { return folder + name; }
};

// The folder layout takes the pieces before the last two as folders and the
// last two as the file's name; the flat layout joins all pieces with ".".
// With extensions, the last piece becomes the extension.
RelativeTarget TargetOf(const std::string& entryName, const NamingOptions& options);

// The existence rule: a target counts as there when a file of its path is,
// or one of its path less the last three characters (for a ".gz" target,
// the file an earlier decompression left). Both lie below the folder: where
// the shorter path would not (a path of three characters or fewer, one that
// ends in dots), there is no second name and shortened is empty.
struct ExistenceNames {
    std::string target;
    std::string shortened;
};
ExistenceNames ExistenceNamesOf(const std::string& relativePath);
