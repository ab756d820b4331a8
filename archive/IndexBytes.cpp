#include "archive/IndexBytes.h"

namespace {

constexpr int64_t kRecordFixedSize = 26;  // a record with all three lengths 0

void PutU16(std::string& out, size_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string HeaderBytes(const std::string& headerUnused, int32_t recordCount) {
    std::string out = "H4R" + headerUnused;
    PutU32(out, recordCount);
    return out;
}

bool RecordLength(const std::string& name, const RecordFields& fields, int64_t& length) {
    for (const std::string* text : {&name, &fields.second, &fields.extra})
        if (text->size() > UINT16_MAX) return false;
    if (fields.afterSize.size() != 8 || fields.afterThirdLength.size() != 4) return false;
    length = kRecordFixedSize +
             static_cast<int64_t>(name.size() + fields.second.size() + fields.extra.size());
    return true;
}

void AppendRecord(std::string& out, const std::string& name, const DataRange& stored,
                  const RecordFields& fields) {
    PutU32(out, stored.offset);
    PutU32(out, stored.size);
    out += fields.afterSize;
    PutU16(out, name.size());
    out += name;
    PutU16(out, fields.second.size());
    out += fields.second;
    PutU16(out, fields.extra.size());
    out += fields.afterThirdLength;
    out += fields.extra;
}
