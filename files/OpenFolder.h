// A folder held open on Linux, so that files are created and named relative
// to it and the system does not walk the folder's path again for each file.
// A folder reached from another one is never reached through a link: a
// folder that is replaced by a link while a program writes below it cannot
// send its writes elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/FolderItems.h"

class OpenFolder {
public:
    // Opens the folder at path (its own path may hold links). Raises IoError.
    static std::shared_ptr<OpenFolder> Open(const std::string& path);
    // Opens the folder name in this one; a link there is refused. Raises IoError.
    std::shared_ptr<OpenFolder> OpenChild(const std::string& name) const;
    // Makes the folder name in this one; false with errno set when it cannot.
    bool MakeChild(const std::string& name) const;
    // What the folder holds, in the order the system lists it. Raises IoError.
    std::vector<FolderItem> List() const;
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
