// Builds H4R archives in memory for tests, benchmarks and the demo: any
// lengths, passed-over records, hostile length fields, truncated files. It is
// written from the format alone, apart from the reader it checks, so that a
// fault in the reader cannot hide behind the same fault here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

struct Record {
    std::string name;
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    std::string afterSize = std::string(8, '\0');         // the 8 bytes the format leaves unused
    std::string second;                                   // the L2 bytes
    std::string afterThirdLength = std::string(4, '\0');  // the 4 unused bytes after L3
    std::string extra;  // the L3 bytes: a record with any is passed over
    // Length fields written instead of the true lengths (for hostile records).
    std::optional<uint16_t> nameLength, secondLength, thirdLength;
    // Index of the payload whose place and size this record takes, if any.
    std::optional<size_t> payload;
};

// Little-endian, as the format stores every number.
void PutU16(std::string& out, uint16_t v);
void PutU32(std::string& out, uint32_t v);

class Archive {
public:
    std::string magic = "H4R";
    std::string headerUnused = std::string(5, '\0');  // the 5 bytes after the magic
    std::optional<int32_t> entryCount;                // written instead of the number of records
    std::vector<Record> records;
    std::vector<std::string> payloads;

    // A record whose data is stored after the index.
    Record& AddEntry(const std::string& name, const std::string& data);
    // A record that names any offset and size, whatever lies there.
    Record& AddRecord(const std::string& name, int32_t dataOffset, int32_t dataSize);

    // The whole file: header, index, then the payloads in order.
    std::string Bytes() const;
};

}  // namespace fixture
