/*
 * Lists a folder's names with their kinds through a directory stream. ListFolder opens the path as
 * a bare reference and hands it to ListOpenFolder, which reopens it as "." for reading, so the
 * caller's descriptor stays open and unmoved.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FolderItems.h"
#include "files/IoError.h"

std::vector<FolderItem> ListOpenFolder(int descriptor, const std::string& shownPath) {
    // A descriptor of its own: the listing moves its position.
    const int fd = openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, shownPath);
    DIR* dir = fdopendir(fd);
    // Until fdopendir succeeds the descriptor is closed here; afterwards closedir closes it with
    // the stream.
    if (!dir) {
        const int code = errno;
        close(fd);
        throw IoError(code, shownPath);
    }
    std::vector<FolderItem> items;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        ItemKind kind = ItemKind::Other;
        struct stat st;
        // File systems that leave the type out report DT_UNKNOWN, and only then is fstatat asked,
        // without following a link; if it fails, the item stays Other.
        if (e->d_type == DT_REG)
            kind = ItemKind::File;
        else if (e->d_type == DT_DIR)
            kind = ItemKind::Folder;
        else if (e->d_type == DT_UNKNOWN &&
                 fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            kind = S_ISREG(st.st_mode)   ? ItemKind::File
                   : S_ISDIR(st.st_mode) ? ItemKind::Folder
                                         : ItemKind::Other;
        items.push_back({name, kind});
    }
    closedir(dir);
    return items;
}

std::vector<FolderItem> ListFolder(const std::string& path) {
    const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, path);
    try {
        std::vector<FolderItem> items = ListOpenFolder(fd, path);
        close(fd);
        return items;
    } catch (...) {
        close(fd);
        throw;
    }
}
