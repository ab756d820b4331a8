/*
 * Builds the text of an IoError, with the reason taken from the system unless the caller gives
 * one.
 */
#include "files/IoError.h"

#include "files/OsFile.h"

namespace {

std::string ReasonFor(int32_t code) {
    return code == kFileNotOpen ? "File not open" : OsErrorText(code);
}

// Code 103 for a.bin gives "I/O error 103: File not open", a carriage return, then "a.bin"; an
// empty reason or path is left out.
std::string Describe(int32_t code, const std::string& path, const std::string& reason) {
    std::string text = "I/O error " + std::to_string(code);
    if (!reason.empty()) text += ": " + reason;
    if (!path.empty()) text += "\r" + path;
    return text;
}

}  // namespace

IoError::IoError(int32_t code, const std::string& path) : IoError(code, path, ReasonFor(code)) {}

IoError::IoError(int32_t code, const std::string& path, const std::string& reason)
    : std::runtime_error(Describe(code, path, reason)), code_(code), path_(path), reason_(reason) {}
