/*
 * Serialises collected records and payloads into one byte string. The add methods only gather
 * entries; Bytes reads the gathered fields afresh on each call, so a caller may alter them until
 * then. Payload offsets are worked out in a first pass, because the index that names them comes
 * before the payloads themselves.
 */
#include "testsupport/ArchiveWriter.h"

namespace fixture {

void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

Record& Archive::AddEntry(const std::string& name, const std::string& data) {
    payloads.push_back(data);
    Record r;
    r.name = name;
    r.payload = payloads.size() - 1;
    records.push_back(r);
    // The reference holds only until the next record is added, since the vector may then move its
    // elements.
    return records.back();
}

Record& Archive::AddRecord(const std::string& name, int32_t dataOffset, int32_t dataSize) {
    Record r;
    r.name = name;
    r.dataOffset = dataOffset;
    r.dataSize = dataSize;
    records.push_back(r);
    return records.back();
}

std::string Archive::Bytes() const {
    std::string out = magic + headerUnused;
    out.resize(8, '\0');
    PutU32(out, static_cast<uint32_t>(entryCount.value_or(static_cast<int32_t>(records.size()))));
    size_t indexEnd = out.size();
    // A record takes 26 fixed bytes (4 + 4 + 8 + 2 + 2 + 2 + 4) besides its three texts. The true
    // text sizes count here, not the overriding lengths, so payload offsets stay right when a
    // length field lies.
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
        out += r.afterSize;
        PutU16(out, r.nameLength.value_or(static_cast<uint16_t>(r.name.size())));
        out += r.name;
        PutU16(out, r.secondLength.value_or(static_cast<uint16_t>(r.second.size())));
        out += r.second;
        PutU16(out, r.thirdLength.value_or(static_cast<uint16_t>(r.extra.size())));
        out += r.afterThirdLength;
        out += r.extra;
    }
    for (const std::string& p : payloads) out += p;
    return out;
}

}  // namespace fixture
