// The pending file on Linux: made with no name at all (O_TMPFILE) where the
// file system allows, and linked into place in one step once complete;
// nothing is then left behind even if the program dies. Elsewhere it gets a
// temporary name beside its target and is renamed over it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/IoError.h"
#include "files/PendingFile.h"
#include "files/PendingName.h"

namespace {

// Names a file that has none in folder. Through /proc: naming it through its
// own descriptor (AT_EMPTY_PATH) needs a privilege.
int LinkAnonymous(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
}

// A name for a temporary file; the object's address tells the pending files
// of one process apart, and a clash tries the next.
std::string TemporaryName(const void* owner, unsigned attempt) {
    return PendingName(static_cast<uint64_t>(getpid()),
                       reinterpret_cast<uintptr_t>(owner) + attempt);
}

}  // namespace

PendingFile::PendingFile(std::shared_ptr<const OpenFolder> folder) : folder_(std::move(folder)) {
    fd_ = openat(folder_->Descriptor(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    for (unsigned attempt = 0;; ++attempt) {
        const std::string name = TemporaryName(this, attempt);
        fd_ = openat(folder_->Descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     0666);
        if (fd_ >= 0) {
            partial_ = std::make_unique<PartialOutput>(folder_->PathOf(name));
            return;
        }
        if (errno != EEXIST) throw IoError(errno, folder_->Path());
    }
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
}

std::string PendingFile::ShownPath() const {
    return partial_ ? partial_->Path() : folder_->Path();
}

void PendingFile::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd_, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError(errno, ShownPath());
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

void PendingFile::Truncate() {
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) throw IoError(errno, ShownPath());
}

void PendingFile::GiveTemporaryName(const std::shared_ptr<const OpenFolder>& folder) {
    for (unsigned attempt = 0;; ++attempt) {
        const std::string name = TemporaryName(this, attempt);
        if (LinkAnonymous(fd_, folder->Descriptor(), name) == 0) {
            folder_ = folder;
            partial_ = std::make_unique<PartialOutput>(folder->PathOf(name));
            return;
        }
        if (errno != EEXIST) throw IoError(errno, folder->PathOf(name));
    }
}

void PendingFile::Close(const std::string& shownAs) {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) throw IoError(errno, shownAs);
}

void PendingFile::Commit(const std::shared_ptr<const OpenFolder>& folder, const std::string& name) {
    if (!partial_) {
        if (LinkAnonymous(fd_, folder->Descriptor(), name) == 0) return Close(folder->PathOf(name));
        if (errno != EEXIST) throw IoError(errno, folder->PathOf(name));
        // A file is there to replace: name this one beside it, then rename.
        GiveTemporaryName(folder);
    }
    const std::string& temporary = partial_->Path();
    const std::string temporaryName = temporary.substr(temporary.rfind('/') + 1);
    if (renameat(folder_->Descriptor(), temporaryName.c_str(), folder->Descriptor(),
                 name.c_str()) != 0)
        throw IoError(errno, folder->PathOf(name));
    partial_->Keep();
    Close(folder->PathOf(name));
}
