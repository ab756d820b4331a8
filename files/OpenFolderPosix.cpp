/*
 * Holds a folder by an O_PATH descriptor, which serves as the starting point for further calls but
 * cannot itself be read. The object owns the descriptor and closes it when the last shared_ptr
 * goes.
 */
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
    // With O_NOFOLLOW the link itself would be opened; O_DIRECTORY then refuses it.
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
    return ListOpenFolder(fd_, path_);
}
