#include "archive/IndexReader.h"

#include <algorithm>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "text/TextHelpers.h"

namespace {

constexpr int32_t kArchiveSlot = 1;
constexpr uint16_t kHeaderSize = 12;
constexpr uint16_t kRecordReadSize = 500;
constexpr int64_t kRecordFixedSize = 26;  // a record with all three lengths 0
constexpr uint16_t kEntryCountOffset = 8;
constexpr uint16_t kNameLengthOffset = 16;
constexpr uint16_t kNameOffset = 18;

struct IndexRecord {
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    uint16_t nameLength = 0, secondLength = 0, thirdLength = 0;
    int64_t Length() const { return kRecordFixedSize + nameLength + secondLength + thirdLength; }
};

// Keeps track of which file bytes the transfer buffer holds, so that a record's
// fields are only ever parsed from bytes read for that record.
class RecordWindow {
public:
    explicit RecordWindow(int64_t fileSize) : fileSize_(fileSize) {}

    bool Contains(int64_t pos, int64_t length) const {
        return pos >= 0 && length >= 0 && pos + length <= fileSize_;
    }

    // One positioning and one read of 500 bytes at the start of each record.
    void Begin(int64_t pos) {
        start_ = pos;
        held_ = 0;
        if (!Contains(pos, 1)) return;
        SlotSeekRead(kArchiveSlot, static_cast<int32_t>(pos), kRecordReadSize);
        held_ = BytesRead;
    }

    // Makes the file bytes [pos, pos + length) available in the buffer.
    // False when they do not all lie inside the file.
    bool Fetch(int64_t pos, uint32_t length, uint16_t readSize = kRecordReadSize) {
        if (!Contains(pos, length)) return false;
        if (pos >= start_ && pos + length <= start_ + held_) return true;
        SlotSeekRead(kArchiveSlot, static_cast<int32_t>(pos),
                     static_cast<uint16_t>(std::max<uint32_t>(length, readSize)));
        start_ = pos;
        held_ = BytesRead;
        return held_ >= length;
    }
    // Buffer offset of a file position inside the window.
    uint16_t At(int64_t pos) const { return static_cast<uint16_t>(pos - start_); }
    int32_t U32(int64_t pos) const { return BufferU32(At(pos)); }
    uint16_t U16(int64_t pos) const { return BufferU16(At(pos)); }

    // The bytes [pos, pos + length), read in buffer-sized chunks when needed.
    bool Text(int64_t pos, uint32_t length, std::string& text) {
        text.clear();
        while (length > 0) {
            const uint32_t chunk = std::min<uint32_t>(length, kTransferBufferSize);
            if (!Fetch(pos, chunk, 0)) return false;
            text += BufferBytes(At(pos), chunk);
            pos += chunk;
            length -= chunk;
        }
        return true;
    }

private:
    int64_t fileSize_;
    int64_t start_ = -1;
    int64_t held_ = 0;
};

// Reads the record at pos. False when it does not lie wholly inside the file.
bool ReadRecord(RecordWindow& window, int64_t pos, IndexRecord& record, std::string& name) {
    window.Begin(pos);
    if (!window.Fetch(pos, kNameOffset)) return false;
    record.dataOffset = window.U32(pos);
    record.dataSize = window.U32(pos + 4);
    record.nameLength = window.U16(pos + kNameLengthOffset);

    const int64_t secondLengthPos = pos + kNameOffset + record.nameLength;
    if (!window.Fetch(secondLengthPos, 2)) return false;
    record.secondLength = window.U16(secondLengthPos);

    const int64_t thirdLengthPos = secondLengthPos + 2 + record.secondLength;
    if (!window.Fetch(thirdLengthPos, 2)) return false;
    record.thirdLength = window.U16(thirdLengthPos);

    if (!window.Contains(pos, record.Length())) return false;
    name.clear();
    return record.thirdLength != 0 || window.Text(pos + kNameOffset, record.nameLength, name);
}

}  // namespace

std::string MakeRowText(int32_t dataSize, int32_t dataOffset, const std::string& name) {
    return PadLeft(FormatGrouped(dataSize), ' ', 14) + PadLeft(FormatGrouped(dataOffset), ' ', 14) +
           name;
}

IndexOutcome ReadIndexRecords(const std::string& path, IndexView& view) {
    SlotAssign(kArchiveSlot, path);
    SlotReset(kArchiveSlot);
    int32_t listed = 0;
    bool updating = false;
    try {
        OffsetBase = 1;
        SlotSeekRead(kArchiveSlot, 0, kHeaderSize);
        if (BytesRead < kHeaderSize || BufferText(0, 3) != "H4R") {
            SlotClose(kArchiveSlot);
            return IndexOutcome::NotH4R;
        }
        const int32_t entryCount = BufferU32(kEntryCountOffset);
        const int32_t fileSize = SlotSize(kArchiveSlot);
        view.ShowArchive(path, fileSize);

        view.ClearRows();
        ListedCount = 0;
        view.BeginRowUpdate();
        updating = true;
        RecordWindow window(fileSize);
        IndexOutcome outcome = IndexOutcome::Listed;
        int64_t pos = kHeaderSize;
        IndexRecord record;
        std::string name;
        for (int32_t i = 0; i < entryCount; ++i) {
            if (!ReadRecord(window, pos, record, name)) {
                outcome = IndexOutcome::Damaged;
                break;
            }
            if (record.thirdLength == 0) {
                ++listed;
                SetEntryPosition(listed, record.dataOffset, record.dataSize);
                view.AddRow(MakeRowText(record.dataSize, record.dataOffset, name));
            }
            pos += record.Length();
        }
        updating = false;
        view.EndRowUpdate();
        ListedCount = listed;
        SlotClose(kArchiveSlot);
        return outcome;
    } catch (...) {
        if (updating) {
            ListedCount = listed;
            view.EndRowUpdate();
        }
        SlotRelease(kArchiveSlot);
        throw;
    }
}
