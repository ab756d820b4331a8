// The error that a failed file operation raises: it carries the operating
// system's error code, and the window's default error handling shows its text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised for an operation on a slot that is not open.
constexpr int32_t kFileNotOpen = 103;

class IoError : public std::runtime_error {
public:
    IoError(int32_t code, const std::string& path);
    int32_t Code() const { return code_; }
    const std::string& Path() const { return path_; }
    // The system's words for the code, without the number or the path.
    std::string Reason() const;

private:
    int32_t code_;
    std::string path_;
};
