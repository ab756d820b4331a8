#include "archive/IndexReader.h"

#include <algorithm>
#include <cstring>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "archive/RowText.h"

namespace {

constexpr uint8_t kArchiveSlot = 1;

// The walk's bytes through slot 1 and the transfer buffer: one positioning
// and one read at the front of each record, and again only for bytes that lie
// beyond what that read brought.
class SlotIndexSource : public IndexSource {
public:
    int64_t Size() override { return SlotSize(kArchiveSlot); }

    void Prefetch(int64_t pos, uint32_t length) override {
        SlotSeekRead(kArchiveSlot, static_cast<int32_t>(pos), static_cast<uint16_t>(length));
        start_ = pos;
        held_ = BytesRead;
    }

    bool Read(int64_t pos, uint32_t length, uint8_t* into) override {
        while (length > 0) {
            if (pos < start_ || pos >= start_ + held_) {
                const uint32_t chunk = std::min<uint32_t>(length, kTransferBufferSize);
                Prefetch(pos, chunk);
                if (held_ == 0) return false;
            }
            const auto at = static_cast<size_t>(pos - start_);
            const auto n = static_cast<uint32_t>(std::min<int64_t>(length, held_ - (pos - start_)));
            std::memcpy(into, TransferBuffer + at, n);
            into += n;
            pos += n;
            length -= n;
        }
        return true;
    }

private:
    int64_t start_ = -1;  // the file position of buffer position 1
    int64_t held_ = 0;    // how many bytes from there the buffer holds
};

}  // namespace

IndexOutcome ReadIndexRecords(const std::string& path, IndexView& view) {
    SlotAssign(kArchiveSlot, path);
    SlotReset(kArchiveSlot);
    int32_t listed = 0;
    bool updating = false;
    try {
        OffsetBase = 1;
        SlotIndexSource source;
        IndexWalk walk(source);
        if (!walk.ReadHeader()) {
            SlotClose(kArchiveSlot);
            return IndexOutcome::NotH4R;
        }
        view.ShowArchive(path, static_cast<int32_t>(walk.FileSize()));

        view.ClearRows();
        ListedCount = 0;
        view.BeginRowUpdate();
        updating = true;
        IndexEntry entry;
        while (walk.Next(entry)) {
            if (!entry.Listed()) continue;
            listed = entry.position;
            SetEntryPosition(listed, entry.stored.offset, entry.stored.size,
                             entry.name.find('\0') != std::string::npos);
            view.AddRow(MakeRowText(entry.stored.size, entry.stored.offset, entry.name));
        }
        updating = false;
        view.EndRowUpdate();
        ListedCount = listed;
        SlotClose(kArchiveSlot);
        return walk.Outcome();
    } catch (...) {
        if (updating) {
            ListedCount = listed;
            view.EndRowUpdate();
        }
        SlotRelease(kArchiveSlot);
        throw;
    }
}
