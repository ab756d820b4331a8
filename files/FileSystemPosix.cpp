// POSIX backend of the extraction run's file-system calls, for the host build and its tests.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileSystem.h"

namespace {

bool IsMode(const std::string& nativePath, mode_t type) {
    struct stat st;
    return stat(nativePath.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

}  // namespace

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool FileExists(const std::string& path) {
    return IsMode(NativePath(path), S_IFREG);
}

bool FolderExists(const std::string& path) {
    return IsMode(NativePath(path), S_IFDIR);
}

bool ForceFolders(const std::string& path) {
    return ForceNativeFolders(NativePath(path));
}

bool NativeFolderExists(const std::string& path) {
    return IsMode(path, S_IFDIR);
}

bool ForceNativeFolders(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    if (NativeFolderExists(folder)) return true;
    // The folder first, its parents only where one is missing: the system's
    // answer for the folder itself names what is wrong (no permission to
    // write there, a file in the way of a parent), which a later test of its
    // existence would overwrite.
    if (mkdir(folder.c_str(), 0777) == 0) return true;
    int code = errno;
    const size_t cut = folder.rfind('/');
    if (code == ENOENT && cut != std::string::npos && cut > 0) {
        if (!ForceNativeFolders(folder.substr(0, cut))) return false;
        if (mkdir(folder.c_str(), 0777) == 0) return true;
        code = errno;
    }
    // Another program may have made it in the meantime.
    if (code == EEXIST && NativeFolderExists(folder)) return true;
    errno = code;
    return false;
}

bool EraseFile(const std::string& path) {
    return unlink(NativePath(path).c_str()) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<FileStamp> FileStampOf(const std::string& path) {
    struct stat st;
    if (stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{static_cast<int64_t>(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}
