// The walk over an H4R archive's index, as values: the 12-byte header, then
// one record per entry, read from any byte source. The window reads records
// through its file slot, the command line in large sequential blocks.
//
// Header: "H4R" magic, 5 bytes not used, the signed 32-bit record count.
// Record (little-endian): data offset (4), data size (4), 8 bytes not used,
// name length L1 (2), name, L2 (2), L2 bytes not used, L3 (2), 4 bytes not
// used, L3 bytes not used. Records with L3 = 0 are listed; the others are
// passed over, their length moving the walk on like any other.
//
// The walk reads only what the window needs, unless asked for every field
// (IndexDetail::EveryField): the command line's "list --all", for people who
// study the fields the window does not interpret. The window never asks, so
// its reads stay one positioning and one read per record.
#pragma once

#include <cstdint>
#include <string>

#include "archive/DataRange.h"

enum class IndexOutcome {
    NotH4R,   // no "H4R" magic, or shorter than the header
    Listed,   // every record walked
    Damaged,  // a record did not lie wholly inside the file; those before it are walked
};

// Where the walk's bytes come from. Reads that fail raise IoError.
class IndexSource {
public:
    virtual ~IndexSource() = default;
    // The file's size in bytes.
    virtual int64_t Size() = 0;
    // The walk is about to read about length bytes from pos on: the header,
    // or the front of a record. A source may read them ahead here.
    virtual void Prefetch(int64_t pos, uint32_t length) = 0;
    // Copies the file bytes [pos, pos + length) into into. The walk asks only
    // for bytes inside Size(); false if they did not all arrive.
    virtual bool Read(int64_t pos, uint32_t length, uint8_t* into) = 0;
};

struct IndexEntry {
    int32_t record = 0;        // the record's number in the index, from 1
    int32_t position = 0;      // its list position from 1, or 0 when passed over
    int64_t recordOffset = 0;  // where its record begins in the file
    DataRange stored;          // where the entry's stored bytes lie
    std::string name;          // the dotted entry name; not read for a record passed over

    bool Listed() const { return position != 0; }
};

// A record's bytes that the window does not interpret, as they are.
struct RecordFields {
    std::string afterSize;         // the 8 bytes after the data size
    std::string second;            // the L2 bytes
    std::string afterThirdLength;  // the 4 bytes after L3
    std::string extra;             // the L3 bytes
};

enum class IndexDetail {
    Listed,      // the listed records' names, as the window reads them
    EveryField,  // also the names of records passed over, and every record's RecordFields
};

class IndexWalk {
public:
    explicit IndexWalk(IndexSource& source, IndexDetail detail = IndexDetail::Listed)
        : source_(source), detail_(detail) {}

    // Reads the header; false when the file is no H4R archive.
    bool ReadHeader();
    // The header's record count (0 or negative: no records).
    int32_t EntryCount() const { return entryCount_; }
    // The file's size as the walk sees it (PositionedSize).
    int64_t FileSize() const { return fileSize_; }
    // The header's 5 bytes after "H4R", which the format does not use.
    const std::string& HeaderUnused() const { return headerUnused_; }

    // The next record; false at the end of the index or at the damage.
    bool Next(IndexEntry& entry);
    // The fields of the record Next gave last (IndexDetail::EveryField only).
    const RecordFields& Fields() const { return fields_; }

    IndexOutcome Outcome() const { return outcome_; }
    // Where the record that does not lie inside the file begins (Damaged only).
    int64_t DamagedAt() const { return damagedAt_; }
    int32_t ListedCount() const { return listed_; }
    int32_t PassedOverCount() const { return passedOver_; }

private:
    bool Contains(int64_t pos, int64_t length) const;
    bool ReadU16(int64_t pos, uint16_t& value);
    bool ReadText(int64_t pos, uint16_t length, std::string& into);

    IndexSource& source_;
    const IndexDetail detail_;
    std::string headerUnused_;
    RecordFields fields_;
    int64_t fileSize_ = 0;
    int32_t entryCount_ = 0;
    int32_t walked_ = 0;
    int32_t listed_ = 0;
    int32_t passedOver_ = 0;
    int64_t pos_ = 0;
    int64_t damagedAt_ = -1;
    IndexOutcome outcome_ = IndexOutcome::NotH4R;
};
