#include "archive/FileSlots.h"

#include <algorithm>

#include "archive/DataRange.h"
#include "files/IoError.h"
#include "files/OsFile.h"

uint8_t TransferBuffer[kTransferBufferSize];
int32_t BytesRead = 0;
uint8_t OffsetBase = 0;

namespace {

struct FileSlot {
    std::string path;
    bool open = false;
    OsHandle handle = 0;
};

FileSlot Slots[4];  // slot 0 is never used

FileSlot& OpenSlot(uint8_t slot) {
    FileSlot& s = Slots[slot];
    if (!s.open) throw IoError(kFileNotOpen, s.path);
    return s;
}

void RaiseOnFailure(int32_t code, const FileSlot& s) {
    if (code != 0) throw IoError(code, s.path);
}

uint8_t BufferByte(uint32_t offset) {
    const uint32_t index = offset + OffsetBase;  // position offset + OffsetBase, 1-based
    return index >= 1 && index <= kTransferBufferSize ? TransferBuffer[index - 1] : 0;
}

}  // namespace

void SlotAssign(uint8_t slot, const std::string& path) {
    Slots[slot].path = path;
}

void SlotReset(uint8_t slot) {
    FileSlot& s = Slots[slot];
    SlotRelease(slot);
    RaiseOnFailure(OsOpenForReading(s.path, s.handle), s);
    s.open = true;
}

namespace {

// The slot's file made by create (the system's code back), the slot open if it was.
int32_t CreateInSlot(uint8_t slot, int32_t (*create)(const std::string&, OsHandle&)) {
    FileSlot& s = Slots[slot];
    SlotRelease(slot);
    const int32_t code = create(s.path, s.handle);
    s.open = code == 0;
    return code;
}

}  // namespace

int32_t SlotRewrite(uint8_t slot) {
    return CreateInSlot(slot, OsCreateForWriting);
}

int32_t SlotRewriteNew(uint8_t slot) {
    return CreateInSlot(slot, OsCreateNew);
}

void SlotSeek(uint8_t slot, int32_t position) {
    FileSlot& s = OpenSlot(slot);
    RaiseOnFailure(OsSeek(s.handle, position), s);
}

void SlotRead(uint8_t slot, uint16_t count) {
    FileSlot& s = OpenSlot(slot);
    uint32_t got = 0;
    const int32_t code =
        OsRead(s.handle, TransferBuffer, std::min(count, kTransferBufferSize), got);
    RaiseOnFailure(code, s);
    BytesRead = static_cast<int32_t>(got);
}

void SlotSeekRead(uint8_t slot, int32_t position, uint16_t count) {
    SlotSeek(slot, position);
    SlotRead(slot, count);
}

int32_t SlotWrite(uint8_t slot, uint16_t count) {
    FileSlot& s = Slots[slot];
    if (!s.open) return kFileNotOpen;
    return OsWrite(s.handle, TransferBuffer, std::min(count, kTransferBufferSize));
}

void SlotClose(uint8_t slot) {
    FileSlot& s = OpenSlot(slot);
    s.open = false;
    RaiseOnFailure(OsClose(s.handle), s);
}

int32_t SlotSize(uint8_t slot) {
    FileSlot& s = OpenSlot(slot);
    int64_t size = 0;
    RaiseOnFailure(OsSize(s.handle, size), s);
    // The size as the archive's positions see it, which fits the slot's 32 bits.
    return static_cast<int32_t>(PositionedSize(size));
}

bool SlotIsOpen(uint8_t slot) {
    return Slots[slot].open;
}

void SlotRelease(uint8_t slot) {
    if (!SlotIsOpen(slot)) return;
    FileSlot& s = Slots[slot];
    s.open = false;
    OsClose(s.handle);
}

std::string BufferBytes(uint32_t offset, uint32_t length) {
    std::string text(length, '\0');
    for (uint32_t k = 0; k < length; ++k) text[k] = static_cast<char>(BufferByte(offset + k));
    return text;
}

std::string BufferText(uint16_t offset, uint8_t length) {
    return BufferBytes(offset, length);
}

int32_t BufferU32(uint16_t offset) {
    return MakeU32(BufferByte(offset + 3u), BufferByte(offset + 2u), BufferByte(offset + 1u),
                   BufferByte(offset));
}

uint16_t BufferU16(uint16_t offset) {
    return static_cast<uint16_t>(BufferByte(offset) | BufferByte(offset + 1u) << 8);
}

int32_t MakeU32(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
    return static_cast<int32_t>(static_cast<uint32_t>(b3) << 24 | static_cast<uint32_t>(b2) << 16 |
                                static_cast<uint32_t>(b1) << 8 | b0);
}
