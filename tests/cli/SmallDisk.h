// A small file system of its own, mounted for a test (which needs root for
// it), for writes that find the disk full. Linux only.
#pragma once

#ifndef _WIN32
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace cli {

class SmallDisk {
public:
    explicit SmallDisk(std::string path) : path_(std::move(path)) {
        std::filesystem::create_directories(path_);
        mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=512k") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Room for a rerun after the disk was found full.
    bool Grow() { return mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, "size=16m") == 0; }

private:
    std::string path_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace cli

#endif
