// Where one row of the window's entry list goes: the naming rules
// (EntryNaming.h) joined to DestinationFolder, with the data range and the
// path-safety verdict, as the window's run and its copy (EntryCopy.h) use
// them. NameTarget is the window's way in, from a row of the list.
#pragma once

#include <cstdint>
#include <string>

#include "extract/EntryNaming.h"

struct ExtractTarget {
    std::string EntryName;        // the dotted name (a row's text from character 29 on)
    std::string EntryType;        // the first piece, lower-folded
    std::string TargetExtension;  // the first piece as written, or from the extension table
    bool Decompressible = false;  // neither "bink" nor "game_maps"
    bool FolderLayout = false;    // the folder has to be created before the file
    std::string Destination;      // DestinationFolder, which the target lies below
    std::string TargetFolder;     // Destination, or below it; ends in "\"
    std::string TargetName;       // may be empty: see Safe
    // ".gz" was appended, and the decompressor follows once the file is written in full.
    bool Decompress = false;
    int32_t DataOffset = 0;  // where the bytes to copy begin in the archive
    int32_t DataSize = 0;    // how many; 0 or less gives an empty file
    // The target is a file strictly below Destination (see IsInsideFolder).
    // False also for an empty TargetName, which the folder layout gives an entry
    // name without "." when no ".gz" is appended: the path is the folder itself,
    // which cannot be created as a file. An unsafe row counts as one whose output
    // cannot be created.
    bool Safe = false;

    std::string TargetPath() const { return TargetFolder + TargetName; }
    // The path below Destination.
    std::string RelativePath() const { return TargetPath().substr(Destination.size()); }
};

// The target of the entry with this dotted name and data range below
// destinationFolder, a folder path (it ends in a separator).
ExtractTarget NameEntry(const std::string& entryName, int32_t dataOffset, int32_t dataSize,
                        const std::string& destinationFolder, const NamingOptions& options);

// The existence rule's two names (ExistenceNamesOf in EntryNaming.h), joined
// to Destination; shortened is empty where there is no second name.
ExistenceNames ExistenceNamesOf(const ExtractTarget& target);

// The target of the row at list position (from 1) with the given text, its
// data range taken from the EntryTable. Like the window's other steps over a
// name, it leaves the entry name's pieces in the PieceTable, the last one
// replaced by the extension when withExtensions is set; the target itself
// comes from the rules (NameEntry), and today only a test reads the pieces.
ExtractTarget NameTarget(const std::string& rowText, int32_t position,
                         const std::string& destinationFolder, const NamingOptions& options);
