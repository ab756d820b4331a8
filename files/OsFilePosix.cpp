// POSIX backend of the operating system's file calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/OsFile.h"

namespace {

int Fd(OsHandle handle) {
    return static_cast<int>(handle);
}

// Writes handle only on success, so after a failure the caller's value stands. The mode 0666
// matters only where a file is created, and the process's umask narrows it.
int32_t Open(const std::string& path, int flags, OsHandle& handle) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

}  // namespace

int32_t OsOpenForReading(const std::string& path, OsHandle& handle) {
    return Open(path, O_RDONLY, handle);
}

int32_t OsCreateForWriting(const std::string& path, OsHandle& handle) {
    return Open(path, O_RDWR | O_CREAT | O_TRUNC, handle);
}

int32_t OsCreateNew(const std::string& path, OsHandle& handle) {
    // O_EXCL makes the test for the name and the creation one step, so two programs cannot both
    // succeed. A link of that name counts as taken, even one that points nowhere.
    return Open(path, O_RDWR | O_CREAT | O_EXCL, handle);
}

bool IsNameTakenCode(int32_t code) {
    return code == EEXIST;
}

bool IsMissingFolderCode(int32_t code) {
    return code == ENOENT;
}

bool IsRefusedPlaceCode(int32_t code) {
    return code == EACCES || code == EPERM || code == EROFS || code == ENOSPC || code == EDQUOT;
}

int32_t OsSeek(OsHandle handle, int64_t position) {
    // lseek returns the new offset, which may not fit the 32-bit result, so only its sign is used.
    return lseek(Fd(handle), static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
}

namespace {

// Reads until count bytes or the end of the file; readPiece(at, size, done)
// reads one piece into at, done bytes after the first.
template <typename ReadPiece>
int32_t ReadFully(ReadPiece readPiece, void* into, uint32_t count, uint32_t& got) {
    // One read may bring fewer bytes than asked for: with count 100 and a first piece of 60, the
    // next call asks for 40 at bytes + 60. After an error, got still tells how many bytes arrived
    // before it.
    got = 0;
    auto* bytes = static_cast<char*>(into);
    while (got < count) {
        const ssize_t n = readPiece(bytes + got, count - got, got);
        if (n < 0) {
            // A signal interrupted the call before any byte arrived; the same piece is asked for
            // again.
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;  // end of file
        got += static_cast<uint32_t>(n);
    }
    return 0;
}

}  // namespace

int32_t OsRead(OsHandle handle, void* into, uint32_t count, uint32_t& got) {
    return ReadFully(
        [fd = Fd(handle)](char* at, uint32_t size, uint32_t) { return read(fd, at, size); }, into,
        count, got);
}

int32_t OsReadAt(OsHandle handle, int64_t position, void* into, uint32_t count, uint32_t& got) {
    return ReadFully(
        [fd = Fd(handle), position](char* at, uint32_t size, uint32_t done) {
            // pread leaves the descriptor's offset alone, so each piece has to name its own place:
            // position 1000 with 60 bytes done reads at 1060.
            return pread(fd, at, size, static_cast<off_t>(position + done));
        },
        into, count, got);
}

int32_t OsWrite(OsHandle handle, const void* from, uint32_t count) {
    const auto* bytes = static_cast<const char*>(from);
    uint32_t done = 0;
    while (done < count) {
        // The system may take only part of the bytes; of 10 with 6 taken, the next call writes the
        // last 4.
        const ssize_t n = write(Fd(handle), bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<uint32_t>(n);
    }
    return 0;
}

int32_t OsSize(OsHandle handle, int64_t& size) {
    struct stat st;
    if (fstat(Fd(handle), &st) != 0) return errno;
    size = st.st_size;
    return 0;
}

int32_t OsCheckReadsAnywhere(OsHandle handle) {
    struct stat st;
    if (fstat(Fd(handle), &st) != 0) return errno;
    // Block devices count as well as regular files; everything else, folders included, gets
    // ESPIPE.
    return S_ISREG(st.st_mode) || S_ISBLK(st.st_mode) ? 0 : ESPIPE;
}

int32_t OsClose(OsHandle handle) {
    // Not repeated after EINTR: Linux has released the descriptor by then, and its number may
    // already belong to another file.
    return close(Fd(handle)) != 0 ? errno : 0;
}

int32_t OsErase(const std::string& path) {
    // Removes the name only; a descriptor still open on the file keeps its content until it is
    // closed.
    return unlink(path.c_str()) != 0 ? errno : 0;
}

std::string OsErrorText(int32_t code) {
    return std::strerror(code);
}
