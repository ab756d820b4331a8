// An output that gets its final name only once it is complete. It is written
// under a temporary name in its target's folder (on Linux under no name at
// all where the file system allows it) and put in place at Commit; on every
// other way out it is removed (PartialOutput), so that an error, a full disk
// or Ctrl-C never leaves a half-written file under a real name. Failures
// raise IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/PartialOutput.h"

#ifdef _WIN32
#include "files/ScopedHandle.h"
#else
#include "files/OpenFolder.h"
#endif

class PendingFile;

// The pending file of a whole path, as the system names it: made in the
// path's folder (the current one where it names none), and put in place as
// the path by CommitAs.
std::unique_ptr<PendingFile> PendingFileFor(const std::string& path);
void CommitAs(std::unique_ptr<PendingFile> file, const std::string& path);

class PendingFile {
public:
#ifdef _WIN32
    // A new, empty file in folder (a folder path ending in a separator).
    explicit PendingFile(const std::string& folder);
    // Closes the file and puts it in place as target, replacing a file there.
    void Commit(const std::string& target);
#else
    // A new, empty file in the open folder.
    explicit PendingFile(std::shared_ptr<const OpenFolder> folder);
    // Closes the file and gives it the name in the open folder, replacing a
    // file there.
    void Commit(const std::shared_ptr<const OpenFolder>& folder, const std::string& name);
#endif
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Write(const uint8_t* bytes, size_t count);
    // Appends count bytes of the open file source from offset on, copied by
    // the system without passing through the program, where it can (Linux's
    // copy_file_range). False, with nothing written, where it cannot: the
    // caller copies them itself. Raises IoError when a copy under way fails.
    bool CopyFrom(intptr_t source, int64_t offset, int64_t count);
    // Empties the file, to write it again from the start.
    void Truncate();

private:
#ifdef _WIN32
    struct Created {
        HANDLE file;
        std::string path;
    };
    static Created CreateUnique(const std::string& folder, uintptr_t seed);
    explicit PendingFile(Created created);

    PartialOutput partial_;  // the temporary name; outlives the handle, which must close first
    ScopedHandle file_;
#else
    // Where the file was made; a temporary name it got lies there.
    std::shared_ptr<const OpenFolder> folder_;
    std::unique_ptr<PartialOutput> partial_;  // none while the file has no name
    int fd_ = -1;
    std::string ShownPath() const;
    void GiveTemporaryName(const std::shared_ptr<const OpenFolder>& folder);
    // The file without a name cannot be named: its bytes go into a file
    // with a temporary name in folder instead.
    void NameByCopy(const std::shared_ptr<const OpenFolder>& folder);
    // Closes the file named name in folder (named in a failure only).
    void Close(const OpenFolder& folder, const std::string& name);
#endif
};
