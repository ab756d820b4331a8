// The three numbered file slots and the shared 50,000-byte transfer buffer
// through which every archive read and every output write passes. A read
// fills the buffer from its start; a write empties it from its start.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t kTransferBufferSize = 50000;

// Buffer position p (1 to 50,000) is TransferBuffer[p - 1].
extern uint8_t TransferBuffer[kTransferBufferSize];
// Bytes delivered by the latest SlotRead or SlotSeekRead.
extern int32_t BytesRead;
// Added to every offset given to the buffer readers.
extern uint8_t OffsetBase;

// Slots are 1, 2 and 3. Calls marked "raises" throw IoError.
void SlotAssign(uint8_t slot, const std::string& path);
// Opens the bound, existing file for reading only (raises).
void SlotReset(uint8_t slot);
// Creates the bound file anew for writing; returns the system error code, 0 on success.
int32_t SlotRewrite(uint8_t slot);
// Rewrite where nothing has the slot's name yet; IsNameTakenCode tells that failure.
int32_t SlotRewriteNew(uint8_t slot);
void SlotSeek(uint8_t slot, int32_t position);  // raises
// Reads up to min(count, 50,000) bytes into the buffer; sets BytesRead (raises).
void SlotRead(uint8_t slot, uint16_t count);
void SlotSeekRead(uint8_t slot, int32_t position, uint16_t count);  // raises
// Writes buffer positions 1 to count; returns the system error code, 0 on success.
int32_t SlotWrite(uint8_t slot, uint16_t count);
void SlotClose(uint8_t slot);    // raises
int32_t SlotSize(uint8_t slot);  // raises
bool SlotIsOpen(uint8_t slot);
// Closes the slot if it is open, ignoring any failure: for clean-up paths.
void SlotRelease(uint8_t slot);

// Buffer readers. Offsets count from buffer position 1 + OffsetBase; bytes
// that would lie beyond the buffer read as zero.
std::string BufferText(uint16_t offset, uint8_t length);
std::string BufferBytes(uint32_t offset, uint32_t length);
int32_t BufferU32(uint16_t offset);
uint16_t BufferU16(uint16_t offset);
// b0 + 256 b1 + 65,536 b2 + 16,777,216 b3, most significant byte first.
int32_t MakeU32(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0);
