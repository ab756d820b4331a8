#include "archive/IndexWalk.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kRecordReadAhead = 500;
constexpr int64_t kRecordFixedSize = 26;  // a record with all three lengths 0
constexpr uint32_t kEntryCountOffset = 8;
constexpr uint32_t kHeaderUnusedOffset = 3;
constexpr uint32_t kHeaderUnusedSize = 5;
constexpr uint32_t kAfterSizeOffset = 8;
constexpr uint32_t kAfterSizeSize = 8;
constexpr uint16_t kAfterThirdLengthSize = 4;
constexpr uint32_t kNameLengthOffset = 16;
constexpr uint32_t kNameOffset = 18;

int32_t LittleU32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

uint16_t LittleU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool IndexWalk::Contains(int64_t pos, int64_t length) const {
    return pos >= 0 && length >= 0 && length <= fileSize_ - pos;
}

bool IndexWalk::ReadU16(int64_t pos, uint16_t& value) {
    uint8_t bytes[2];
    if (!Contains(pos, 2) || !source_.Read(pos, 2, bytes)) return false;
    value = LittleU16(bytes);
    return true;
}

bool IndexWalk::ReadText(int64_t pos, uint16_t length, std::string& into) {
    into.resize(length);
    return source_.Read(pos, length, reinterpret_cast<uint8_t*>(into.data()));
}

bool IndexWalk::ReadHeader() {
    // No record can begin past the signed 32-bit positions.
    fileSize_ = PositionedSize(source_.Size());
    source_.Prefetch(0, kHeaderSize);
    uint8_t header[kHeaderSize];
    if (!Contains(0, kHeaderSize) || !source_.Read(0, kHeaderSize, header) ||
        std::memcmp(header, "H4R", 3) != 0)
        return false;
    entryCount_ = LittleU32(header + kEntryCountOffset);
    headerUnused_.assign(reinterpret_cast<const char*>(header) + kHeaderUnusedOffset,
                         kHeaderUnusedSize);
    pos_ = kHeaderSize;
    outcome_ = IndexOutcome::Listed;
    return true;
}

bool IndexWalk::Next(IndexEntry& entry) {
    if (outcome_ != IndexOutcome::Listed || walked_ >= entryCount_) return false;
    const int64_t pos = pos_;
    source_.Prefetch(pos, kRecordReadAhead);

    // Each length is read only from bytes inside the file, before it is used.
    uint8_t fixed[kNameOffset];
    uint16_t secondLength = 0, thirdLength = 0;
    bool whole = Contains(pos, kNameOffset) && source_.Read(pos, kNameOffset, fixed);
    const uint16_t nameLength = whole ? LittleU16(fixed + kNameLengthOffset) : 0;
    const int64_t secondLengthPos = pos + kNameOffset + nameLength;
    whole = whole && ReadU16(secondLengthPos, secondLength);
    whole = whole && ReadU16(secondLengthPos + 2 + secondLength, thirdLength);
    const int64_t length = kRecordFixedSize + nameLength + secondLength + thirdLength;
    whole = whole && Contains(pos, length);

    entry.name.clear();
    const bool everyField = detail_ == IndexDetail::EveryField;
    if (whole && (thirdLength == 0 || everyField))
        whole = ReadText(pos + kNameOffset, nameLength, entry.name);
    if (whole && everyField) {
        // Every byte of the record lies inside the file (checked above).
        const int64_t thirdLengthPos = secondLengthPos + 2 + secondLength;
        fields_.afterSize.assign(reinterpret_cast<const char*>(fixed) + kAfterSizeOffset,
                                 kAfterSizeSize);
        whole = ReadText(secondLengthPos + 2, secondLength, fields_.second) &&
                ReadText(thirdLengthPos + 2, kAfterThirdLengthSize, fields_.afterThirdLength) &&
                ReadText(thirdLengthPos + 2 + kAfterThirdLengthSize, thirdLength, fields_.extra);
    }
    if (!whole) {
        outcome_ = IndexOutcome::Damaged;
        damagedAt_ = pos;
        return false;
    }

    ++walked_;
    entry.record = walked_;
    entry.recordOffset = pos;
    entry.stored = {LittleU32(fixed), LittleU32(fixed + 4)};
    if (thirdLength == 0) {
        entry.position = ++listed_;
    } else {
        entry.position = 0;
        ++passedOver_;
    }
    pos_ = pos + length;
    return true;
}
