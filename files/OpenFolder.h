// A folder held open on Linux, so that files are created and named relative
// to it and the system does not walk the folder's path again for each file.
#pragma once

#include <memory>
#include <string>

class OpenFolder {
public:
    // Opens the folder at path (its own path may hold links). Raises IoError.
    static std::shared_ptr<OpenFolder> Open(const std::string& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // The path of a name in it, for messages and removal.
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

private:
    OpenFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};
