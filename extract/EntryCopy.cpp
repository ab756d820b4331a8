// The copy of one entry from the archive into its own file.
#include "extract/EntryCopy.h"

#include <algorithm>
#include <string>
#include <utility>

#include "archive/FileSlots.h"
#include "archive/IoError.h"
#include "extract/FileSystem.h"
#include "text/TextHelpers.h"

namespace {

constexpr uint8_t kArchiveSlot = 1;
constexpr uint8_t kOutputSlot = 2;

static_assert(kCopyChunk <= kTransferBufferSize);

// Closes slot 2 and erases its file on every way out but a finished copy, so
// that no partial output is left to look like a good one.
class PartialOutput {
public:
    explicit PartialOutput(std::string path) : path_(std::move(path)) {}
    ~PartialOutput() {
        if (kept_) return;
        SlotRelease(kOutputSlot);
        EraseFile(path_);
    }
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;

    // Closes the finished file; false when the system reports a failure at closing.
    bool Keep() {
        try {
            SlotClose(kOutputSlot);
        } catch (const IoError&) {
            return false;  // the slot is closed all the same; the destructor erases the file
        }
        kept_ = true;
        return true;
    }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace

bool TargetExists(const ExtractTarget& target) {
    const ExistenceNames names = ExistenceNamesOf(target);
    return FileExists(names.target) || FileExists(names.shortened);
}

CopyOutcome CopyEntry(const ExtractTarget& target, bool overwrite,
                      const std::function<void(int32_t)>& onChunk) {
    if (!target.Safe) return CopyOutcome::CannotCreate;
    if (target.FolderLayout && !FolderExists(target.TargetFolder))
        ForceFolders(target.TargetFolder);  // a failure shows when the file is created
    if (!overwrite && TargetExists(target)) return CopyOutcome::Skipped;

    const std::string path = target.TargetPath();
    SlotAssign(kOutputSlot, NativePath(path));
    if (SlotRewrite(kOutputSlot) != 0) return CopyOutcome::CannotCreate;
    PartialOutput output(path);

    SlotSeek(kArchiveSlot, target.DataOffset);
    int32_t remaining = target.DataSize;
    while (remaining > 0) {
        SlotRead(kArchiveSlot, static_cast<uint16_t>(std::min(remaining, kCopyChunk)));
        if (BytesRead == 0) return CopyOutcome::ArchiveEnded;
        remaining -= BytesRead;
        if (SlotWrite(kOutputSlot, static_cast<uint16_t>(BytesRead)) != 0)
            return CopyOutcome::WriteFailed;
        if (onChunk) onChunk(BytesRead);
    }
    return output.Keep() ? CopyOutcome::Written : CopyOutcome::WriteFailed;
}
