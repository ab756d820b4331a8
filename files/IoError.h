// The error that a failed operation on an open file or folder raises below
// the two faces (the slots, the archive reader, the pending files, the open
// folders): it carries the operating system's error code and the path it
// concerns. Where a caller acts on a failure instead, it gets the code back
// (OsFile.h) or true or false (FileSystem.h). The window's default error
// handling shows its text; the command line turns it into its own message
// (Reason and Path).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised for an operation on a slot that is not open.
constexpr int32_t kFileNotOpen = 103;

class IoError : public std::runtime_error {
public:
    IoError(int32_t code, const std::string& path);
    // Where the system's words would mislead, the caller's own.
    IoError(int32_t code, const std::string& path, const std::string& reason);
    int32_t Code() const { return code_; }
    const std::string& Path() const { return path_; }
    // The system's words for the code (or the caller's), without the number or the path.
    const std::string& Reason() const { return reason_; }

private:
    int32_t code_;
    std::string path_;
    std::string reason_;
};
