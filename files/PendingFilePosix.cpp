// The pending file on Linux: made with no name at all (O_TMPFILE) where the
// file system allows, and linked into place in one step once complete;
// nothing is then left behind even if the program dies. Elsewhere it gets a
// temporary name beside its target and is renamed over it: on file systems
// without O_TMPFILE (FUSE mounts: NTFS through ntfs-3g, sshfs), and where a
// file without a name cannot be named, for want of /proc (a chroot, a bare
// sandbox).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <utility>
#include <vector>

#include "files/IoError.h"
#include "files/PendingFile.h"
#include "files/PendingName.h"

namespace {

// Names a file that has none in folder. Through /proc: naming it through its
// own descriptor (AT_EMPTY_PATH) needs a privilege.
int LinkAnonymous(int fd, int folder, const std::string& name) {
    char self[32] = "/proc/self/fd/";
    constexpr size_t kPrefix = sizeof "/proc/self/fd/" - 1;
    *std::to_chars(self + kPrefix, self + sizeof self - 1, fd).ptr = '\0';
    return linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW);
}

// A name for a temporary file; the object's address tells the pending files
// of one process apart, and a clash tries the next.
std::string TemporaryName(const void* owner, unsigned attempt) {
    return PendingName(static_cast<uint64_t>(getpid()),
                       reinterpret_cast<uintptr_t>(owner) + attempt);
}

// Whether a file made without a name can be named here: it is named through
// /proc/self/fd, which a chroot or a bare sandbox may lack. Once a naming
// fails for that, every later pending file of the run takes a temporary
// name from the start.
std::atomic<bool>& AnonymousFilesCanBeNamed() {
    static std::atomic<bool> named{access("/proc/self/fd", X_OK) == 0};
    return named;
}

// A naming through /proc failed with code because /proc has no entry for
// the file's descriptor, not because of the folder or the name.
bool ProcCannotName(int code, int fd) {
    if (code != ENOENT) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return faccessat(AT_FDCWD, self.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
}

// Makes a file under a temporary name in folder; its name in name.
int CreateTemporary(const OpenFolder& folder, const void* owner, std::string& name) {
    for (unsigned attempt = 0;; ++attempt) {
        name = TemporaryName(owner, attempt);
        const int fd =
            openat(folder.Descriptor(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) throw IoError(errno, folder.Path());
    }
}

}  // namespace

PendingFile::PendingFile(std::shared_ptr<const OpenFolder> folder) : folder_(std::move(folder)) {
    if (AnonymousFilesCanBeNamed()) {
        // Open for reading too: should it turn out that it cannot be named,
        // its bytes are copied into a file that can (NameByCopy).
        fd_ = openat(folder_->Descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
    }
    std::string name;
    fd_ = CreateTemporary(*folder_, this, name);
    partial_ = std::make_unique<PartialOutput>(folder_->PathOf(name));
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

bool PendingFile::CopyFrom(intptr_t source, int64_t offset, int64_t count) {
    off_t from = offset;
    bool copied = false;
    while (count > 0) {
        const ssize_t n =
            copy_file_range(static_cast<int>(source), &from, fd_, nullptr,
                            static_cast<size_t>(std::min<int64_t>(count, 1 << 30)), 0);
        if (n < 0 && errno == EINTR) continue;
        // Not between these files or on this system: nothing was copied yet.
        if (n < 0 && !copied &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            return false;
        if (n < 0) throw IoError(errno, ShownPath());
        if (n == 0) throw IoError(EIO, ShownPath(), "the file being copied ended early");
        copied = true;
        count -= n;
    }
    return true;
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

void PendingFile::NameByCopy(const std::shared_ptr<const OpenFolder>& folder) {
    std::string name;
    const int named = CreateTemporary(*folder, this, name);
    folder_ = folder;
    partial_ = std::make_unique<PartialOutput>(folder->PathOf(name));
    const int anonymous = fd_;
    fd_ = named;  // closed and removed, should the copy fail
    std::vector<uint8_t> buffer(1 << 16);
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(anonymous, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            close(anonymous);
            throw IoError(code, ShownPath());
        }
        if (n == 0) break;
        try {
            Write(buffer.data(), static_cast<size_t>(n));
        } catch (const IoError&) {
            close(anonymous);
            throw;
        }
        at += n;
    }
    close(anonymous);
}

void PendingFile::Close(const OpenFolder& folder, const std::string& name) {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) throw IoError(errno, folder.PathOf(name));
}

void PendingFile::Commit(const std::shared_ptr<const OpenFolder>& folder, const std::string& name) {
    if (!partial_) {
        if (LinkAnonymous(fd_, folder->Descriptor(), name) == 0) return Close(*folder, name);
        const int code = errno;
        if (code == EEXIST) {
            // A file is there to replace: name this one beside it, then rename.
            GiveTemporaryName(folder);
        } else if (ProcCannotName(code, fd_)) {
            AnonymousFilesCanBeNamed() = false;
            NameByCopy(folder);
        } else {
            throw IoError(code, folder->PathOf(name));
        }
    }
    const std::string& temporary = partial_->Path();
    const std::string temporaryName = temporary.substr(temporary.rfind('/') + 1);
    if (renameat(folder_->Descriptor(), temporaryName.c_str(), folder->Descriptor(),
                 name.c_str()) != 0)
        throw IoError(errno, folder->PathOf(name));
    partial_->Keep();
    Close(*folder, name);
}

namespace {

// The folder part of a path, and its last part.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::unique_ptr<PendingFile> PendingFileFor(const std::string& path) {
    return std::make_unique<PendingFile>(OpenFolder::Open(SplitPath(path).first));
}

void CommitAs(std::unique_ptr<PendingFile> file, const std::string& path) {
    const auto [folder, name] = SplitPath(path);
    file->Commit(OpenFolder::Open(folder), name);
}
