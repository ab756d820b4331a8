// The copy of one entry from the archive into its own file.
#include "extract/EntryCopy.h"

#include <algorithm>
#include <string>

#include "archive/FileSlots.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "files/OsFile.h"
#include "files/PartialOutput.h"
#include "text/TextHelpers.h"

namespace {

constexpr uint8_t kArchiveSlot = 1;
constexpr uint8_t kOutputSlot = 2;

static_assert(kCopyChunk <= kTransferBufferSize);

// Slot 2's file, closed on every way out and removed unless it was written
// in full, so that no partial output is left to look like a good one.
class SlotOutput {
public:
    explicit SlotOutput(const std::string& nativePath) : partial_(nativePath) {}
    // Runs before partial_ goes: Windows removes no open file.
    ~SlotOutput() { SlotRelease(kOutputSlot); }
    SlotOutput(const SlotOutput&) = delete;
    SlotOutput& operator=(const SlotOutput&) = delete;

    // Closes the finished file; false when the system reports a failure at closing.
    bool Keep() {
        try {
            SlotClose(kOutputSlot);
        } catch (const IoError&) {
            return false;  // the slot is closed all the same; the file goes
        }
        partial_.Keep();
        return true;
    }

private:
    PartialOutput partial_;
};

// Creates the output in slot 2: anew when overwriting, else only where the
// name is free. The folders are made when the create finds one missing,
// which spares a lookup for every row whose folder is there already.
int32_t CreateOutput(const ExtractTarget& target, bool overwrite) {
    const auto create = [overwrite] {
        return overwrite ? SlotRewrite(kOutputSlot) : SlotRewriteNew(kOutputSlot);
    };
    int32_t code = create();
    if (code != 0 && target.FolderLayout && IsMissingFolderCode(code)) {
        ForceFolders(target.TargetFolder);  // a failure shows when the file is created again
        code = create();
    }
    return code;
}

}  // namespace

CopyOutcome CopyEntry(const ExtractTarget& target, bool overwrite,
                      const std::function<void(int32_t)>& onChunk) {
    if (!target.Safe) return CopyOutcome::CannotCreate;
    const std::string path = NativePath(target.TargetPath());
    SlotAssign(kOutputSlot, path);
    // The existence rule, with the target's own name looked at by its
    // creation: a lookup of a missing name is the dearest call of a row under
    // Wine, and nothing can take the name between a look and the create. A
    // folder of that name is no existing file: the row is not written.
    int32_t code = -1;
    const ExistenceNames names = ExistenceNamesOf(target);
    const bool skipped = SkipsAsExisting(names, overwrite, [&](const std::string& name) {
        if (name != names.target) return FileExists(name);
        code = CreateOutput(target, false);
        return code != 0 && IsNameTakenCode(code) && FileExists(name);
    });
    if (skipped) return CopyOutcome::Skipped;
    if (overwrite) code = CreateOutput(target, true);
    if (code != 0) return CopyOutcome::CannotCreate;
    SlotOutput output(path);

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
