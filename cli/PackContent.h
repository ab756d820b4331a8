// pack's work on one entry, done on a worker: whether the file extract wrote
// for it still holds what extract wrote, and if not, the entry's new stored
// bytes. "Unchanged" is decided on the bytes: the file is compared with the
// entry's content in full, never by its time, size or a checksum alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/EntryContent.h"
#include "archive/IndexWalk.h"
#include "extract/FileTree.h"

// New stored bytes of an edited file, for an entry of the base or a new one.
struct NewStored {
    std::string typeHeader;  // the bytes of the archive's own that begin the entry, kept
    std::string
        gzipHeader;  // the header of the member the file is packed into; empty: stored as it is
};

// One listed entry that extract writes, and the files it may have written.
struct PackJob {
    size_t order = 0;  // among the jobs, in record order
    const IndexEntry* entry = nullptr;
    ContentPlan content;                   // as extract takes it
    std::vector<uint8_t> stored;           // the content's stored bytes, where it travels whole
    const TreeFile* plainFile = nullptr;   // where its inflated content went, if it inflates
    const TreeFile* storedFile = nullptr;  // where its stored bytes went otherwise

    // What the worker found.
    enum class Found { NoFile, Same, Differs, Failed };
    Found found = Found::NoFile;
    bool inflates = false;  // the content inflated: its file is plainFile
    std::string failure;    // for Failed
    NewStored how;          // how the new stored bytes are made, for Differs
    bool blobHeld = false;  // blob holds them (else they are made again)
    std::string blob;
    int64_t newSize = 0;  // the new stored bytes' size, for Differs
};

class PackWorker {
public:
    // Bytes of new stored data held in memory at most, over all workers;
    // beyond them an entry's new bytes are made again when the archive is written.
    static constexpr int64_t kHeldBytes = 64 << 20;

    PackWorker(const ArchiveFile& base, std::atomic<int64_t>& held);

    // Fills job's findings. Raises IoError for the base archive only.
    void Examine(PackJob& job);
    // How the edited file of an entry of the base is stored anew; false with
    // why when it cannot be.
    bool NewStoredOf(const PackJob& job, NewStored& how, std::string& why);

private:
    const ArchiveFile& base_;
    std::atomic<int64_t>& held_;
    ContentDecoder decoder_;
    std::vector<uint8_t> fileBytes_;  // a chunk of the file being compared
};

// The new stored bytes: how's headers, then the file, packed or as it is,
// into sink. False with why when the file cannot be read or the sink refused.
bool WriteNewStored(const NewStored& how, const std::string& filePath, ByteSink& sink,
                    std::string& why);
