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

// The new stored bytes of a file, as made while the allowance of bytes held
// lasted: held, or only counted, to be made again when the archive is written.
struct NewBytes {
    std::string blob;   // where held
    bool held = false;  // blob holds them
    int64_t size = 0;
};

// A changed or added file that looks as if its tree had been extracted with
// other naming options than pack was given. pack packs it all the same, as
// the options say, and warns.
enum class TreeHint {
    None,
    AlreadyGzip,  // it is to be packed into a gzip member, and is gzip data itself
    NotGzip,      // it is to be stored as it is, where its entry's kind is gzip data
};

// One listed entry that extract writes, and the files it may have written.
struct PackJob {
    size_t order = 0;  // among the jobs, in record order
    const IndexEntry* entry = nullptr;
    ContentPlan content;                   // as extract takes it
    SharedStored stored;                   // the content's stored bytes, where it travels whole
    const TreeFile* plainFile = nullptr;   // where its inflated content went, if it inflates
    const TreeFile* storedFile = nullptr;  // where its stored bytes went otherwise

    // What the worker found.
    enum class Found {
        NoFile,
        Same,
        Differs,
        Failed,
        ArchiveEnded,  // the archive ends inside the entry's data: extract does not write it
    };
    Found found = Found::NoFile;
    bool inflates = false;           // the content inflated: its file is plainFile
    std::string failure;             // for Failed
    TreeHint hint = TreeHint::None;  // for Differs
    NewStored how;                   // how the new stored bytes are made, for Differs
    NewBytes made;                   // for Differs

    // The stored bytes it holds while under way (the worker lets them go
    // once compared).
    size_t HeldBytes() const {
        return content.HeldWhole() ? static_cast<size_t>(content.range.Length()) : 0;
    }
};

// Bytes of new stored data held in memory at most, over all workers and the
// files added; beyond them an entry's new bytes are made again when the
// archive is written. A count of them, shared.
class HeldAllowance {
public:
    static constexpr int64_t kBytes = 64 << 20;

    // Takes count bytes of it; false, taking none, where they are not left.
    bool Take(int64_t count) {
        if (held_.fetch_add(count) + count <= kBytes) return true;
        held_ -= count;
        return false;
    }
    // Gives back bytes taken.
    void Give(int64_t count) { held_ -= count; }

private:
    std::atomic<int64_t> held_{0};
};

class PackWorker {
public:
    // rooms: the run's rooms to inflate larger entries into (InflationRooms).
    PackWorker(const ArchiveFile& base, HeldAllowance& held, InflationRooms* rooms = nullptr);

    // Fills job's findings. Raises IoError for the base archive only.
    void Examine(PackJob& job);
    // How the edited file of an entry of the base is stored anew; false with
    // why when it cannot be.
    bool NewStoredOf(const PackJob& job, NewStored& how, std::string& why);

private:
    // Up to kHeaderLookahead bytes from the start of the entry's content.
    std::vector<uint8_t> ContentStart(const PackJob& job);

    const ArchiveFile& base_;
    HeldAllowance& held_;
    ContentDecoder decoder_;
    std::vector<uint8_t> fileBytes_;  // a chunk of the file being compared
};

// The new stored bytes: how's headers, then the file, packed or as it is,
// into sink. False with why when the file cannot be read or the sink refused.
bool WriteNewStored(const NewStored& how, const std::string& filePath, ByteSink& sink,
                    std::string& why);

// The new stored bytes of the file into made, held while held lasts. False
// with why when the file cannot be read.
bool MakeNewStored(const NewStored& how, const std::string& filePath, HeldAllowance& held,
                   NewBytes& made, std::string& why);

// Whether the file to be stored anew so looks out of place (TreeHint); gzip:
// its entry's stored bytes are gzip data, or an added file's type is stored so.
TreeHint HintOf(const NewStored& how, bool gzip, const std::string& filePath);
