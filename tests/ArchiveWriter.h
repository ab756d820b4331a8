// Builds H4R archives in memory for tests, benchmarks and the demo: any
// lengths, passed-over records, hostile length fields, truncated files.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

struct Record {
    std::string name;
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    std::string second;  // the L2 bytes
    std::string extra;   // the L3 bytes: a record with any is passed over
    // Length fields written instead of the true lengths (for hostile records).
    std::optional<uint16_t> nameLength, secondLength, thirdLength;
    // Index of the payload whose place and size this record takes, if any.
    std::optional<size_t> payload;
};

inline void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

class Archive {
public:
    std::string magic = "H4R";
    std::optional<int32_t> entryCount;  // written instead of the number of records
    std::vector<Record> records;
    std::vector<std::string> payloads;

    // A record whose data is stored after the index.
    Record& AddEntry(const std::string& name, const std::string& data) {
        payloads.push_back(data);
        Record r;
        r.name = name;
        r.payload = payloads.size() - 1;
        records.push_back(r);
        return records.back();
    }
    Record& AddRecord(const std::string& name, int32_t dataOffset, int32_t dataSize) {
        Record r;
        r.name = name;
        r.dataOffset = dataOffset;
        r.dataSize = dataSize;
        records.push_back(r);
        return records.back();
    }

    std::string Bytes() const {
        std::string out = magic;
        out.resize(8, '\0');
        PutU32(out,
               static_cast<uint32_t>(entryCount.value_or(static_cast<int32_t>(records.size()))));
        size_t indexEnd = out.size();
        for (const Record& r : records)
            indexEnd += 26 + r.name.size() + r.second.size() + r.extra.size();
        std::vector<uint32_t> payloadAt;
        size_t at = indexEnd;
        for (const std::string& p : payloads) {
            payloadAt.push_back(static_cast<uint32_t>(at));
            at += p.size();
        }
        for (const Record& r : records) {
            const bool hasPayload = r.payload.has_value();
            PutU32(out, hasPayload ? payloadAt[*r.payload] : static_cast<uint32_t>(r.dataOffset));
            PutU32(out, hasPayload ? static_cast<uint32_t>(payloads[*r.payload].size())
                                   : static_cast<uint32_t>(r.dataSize));
            out.append(8, '\0');
            PutU16(out, r.nameLength.value_or(static_cast<uint16_t>(r.name.size())));
            out += r.name;
            PutU16(out, r.secondLength.value_or(static_cast<uint16_t>(r.second.size())));
            out += r.second;
            PutU16(out, r.thirdLength.value_or(static_cast<uint16_t>(r.extra.size())));
            out.append(4, '\0');
            out += r.extra;
        }
        for (const std::string& p : payloads) out += p;
        return out;
    }
};

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fixture
