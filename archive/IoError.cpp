#include "archive/IoError.h"

#include "archive/OsFile.h"

namespace {

std::string ReasonFor(int32_t code) {
    return code == kFileNotOpen ? "File not open" : OsErrorText(code);
}

std::string Describe(int32_t code, const std::string& path) {
    std::string text = "I/O error " + std::to_string(code);
    const std::string reason = ReasonFor(code);
    if (!reason.empty()) text += ": " + reason;
    if (!path.empty()) text += "\r" + path;
    return text;
}

}  // namespace

IoError::IoError(int32_t code, const std::string& path)
    : std::runtime_error(Describe(code, path)), code_(code), path_(path) {}

std::string IoError::Reason() const {
    return ReasonFor(code_);
}
