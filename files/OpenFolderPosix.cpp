#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/IoError.h"
#include "files/OpenFolder.h"

std::shared_ptr<OpenFolder> OpenFolder::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError(errno, path);
    return std::shared_ptr<OpenFolder>(new OpenFolder(fd, path));
}

OpenFolder::~OpenFolder() {
    close(fd_);
}
