/*
 * Appends the ".gz" suffix to a name, or takes it off a path after checking the file name alone.
 */
#include "gzip/GzName.h"

#include "text/WindowsNames.h"

namespace {

constexpr char kGzSuffix[] = ".gz";
constexpr size_t kGzSuffixLength = sizeof(kGzSuffix) - 1;

}  // namespace

std::string GzNameOf(const std::string& plainName) {
    return plainName + kGzSuffix;
}

std::optional<std::string> PlainNameOf(const std::string& gzPath) {
    const std::string name = FileNameOf(gzPath);
    // Measured without the folder, so that "C:\Out\.gz" gives nothing rather than a bare folder.
    if (name.size() <= kGzSuffixLength) return std::nullopt;
    for (size_t i = 0; i < kGzSuffixLength; ++i) {
        const char c = name[name.size() - kGzSuffixLength + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kGzSuffix[i]) return std::nullopt;
    }
    // Cut from the whole path, so the folder stays: "C:\Out\a.GZ" gives "C:\Out\a".
    return gzPath.substr(0, gzPath.size() - kGzSuffixLength);
}

std::string FileNameOf(const std::string& path) {
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
