// An archive's header and index records as bytes again: the inverse of the
// index walk. A record read with every field (IndexDetail::EveryField) comes
// back byte for byte, with the data range it is given.
#pragma once

#include <cstdint>
#include <string>

#include "archive/DataRange.h"
#include "archive/IndexWalk.h"

constexpr int64_t kArchiveHeaderSize = 12;

// "H4R", the 5 bytes the format does not use, the record count.
std::string HeaderBytes(const std::string& headerUnused, int32_t recordCount);

// A record's length in bytes; false when a length does not fit its 16-bit field.
bool RecordLength(const std::string& name, const RecordFields& fields, int64_t& length);

// Appends the record: its data range, then every other field as given.
// The lengths must fit (RecordLength).
void AppendRecord(std::string& out, const std::string& name, const DataRange& stored,
                  const RecordFields& fields);
