// The entry types of the game's archives as data: for each, the extension a
// file gets with "Extract with extensions", whether its bytes are stored as
// gzip data, and whether an archive header of 16 bytes begins them. Every
// rule that asks about a type asks this table: the naming rules, an entry's
// content, the window's type list and the command line's words for types.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "archive/DataRange.h"

struct EntryType {
    const char* name;  // in lower case, as an entry name's first piece folds to it
    // The extension "Extract with extensions" gives; null: the first piece as written.
    const char* extension;
    bool storedAsGzip;
    // Bytes of the archive's own that begin the entry's data and are no part of its file.
    int32_t headerBytes;
};

// The types the window's type list offers, in its order.
std::span<const EntryType> KnownEntryTypes();

// The facts of a type (lower case); a type the table does not know is
// stored as gzip, with no header and no extension of its own.
const EntryType& EntryTypeFacts(std::string_view type);

// The type of an entry: its name's first dotted piece, lower-folded
// ("Bink.logo" is "bink").
std::string EntryTypeOf(const std::string& entryName);
// The facts of an entry's type, EntryTypeFacts(EntryTypeOf(entryName)),
// without a string: asked of every entry a run writes.
const EntryType& EntryTypeFactsOfName(std::string_view entryName);

// Where the bytes of an entry's file lie: its stored range less the
// type's header, whatever the options.
DataRange FileRangeOf(const std::string& type, const DataRange& stored);
DataRange FileRangeOf(const EntryType& facts, const DataRange& stored);

// The type list's item for a type: the extension's label, ",", the type's
// name ("MP3,sound", ",font").
std::string TypeListItem(const EntryType& type);
