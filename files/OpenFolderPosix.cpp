#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/IoError.h"
#include "files/OpenFolder.h"

std::shared_ptr<OpenFolder> OpenFolder::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, path);
    return std::shared_ptr<OpenFolder>(new OpenFolder(fd, path));
}

std::shared_ptr<OpenFolder> OpenFolder::OpenChild(const std::string& name) const {
    const int fd = openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, PathOf(name));
    return std::shared_ptr<OpenFolder>(new OpenFolder(fd, PathOf(name)));
}

bool OpenFolder::MakeChild(const std::string& name) const {
    return mkdirat(fd_, name.c_str(), 0777) == 0;
}

OpenFolder::~OpenFolder() {
    close(fd_);
}

std::vector<FolderItem> OpenFolder::List() const {
    // A descriptor of its own: the listing moves its position.
    const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, path_);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int code = errno;
        close(fd);
        throw IoError(code, path_);
    }
    std::vector<FolderItem> items;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        ItemKind kind = ItemKind::Other;
        struct stat st;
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
