// Checks the components of an output path below the destination folder.
#include "extract/PathSafety.h"

#include <algorithm>
#include <array>

#include "text/ByteRuns.h"
#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

namespace {

// What a byte is to a path, as a table: the rule is asked of every byte of
// every path an archive names, twice for most.
// Ordinary bytes are unmarked (zero).
constexpr unsigned char kSeparator = 1, kNeverInName = 2;
constexpr ByteMarks ByteClasses() {
    ByteMarks classes{};
    classes['\\'] = classes['/'] = kSeparator;
    classes[':'] = classes['\0'] = kNeverInName;  // a drive or a stream; the end of a name
    return classes;
}
constexpr ByteMarks kByteClasses = ByteClasses();

unsigned char ClassOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

// A named component without ":" or NUL: it may not end in "." or " ", which
// covers "." and "..", and every name that Windows would strip to another
// one, and may not be a device. Every device name begins with one of
// "ACLNP" in either case, which spares most components the longer test.
bool IsPlainComponent(std::string_view component) {
    const char back = component.back();
    if (back == '.' || back == ' ') return false;
    switch (component.front() | 0x20) {
        case 'a':
        case 'c':
        case 'l':
        case 'n':
        case 'p':
            return !IsDeviceName(component);
        default:
            return true;
    }
}

}  // namespace

bool HoldsNulByte(const std::string& entryName) {
    return entryName.find('\0') != std::string::npos;
}

bool LeadingSeparatorCollapses(const std::string& folder) {
    const bool endsInSeparator = !folder.empty() && IsPathSeparator(folder.back());
    const bool onlySeparators = std::all_of(folder.begin(), folder.end(), IsPathSeparator);
    return endsInSeparator && !onlySeparators;
}

bool IsSafeBelow(std::string_view relativePath, bool leadingSeparatorCollapses) {
    // Every component up to and including the last, which is the file's name.
    const size_t size = relativePath.size();
    for (size_t begin = 0;;) {
        const size_t end = UnmarkedRunEnd(relativePath, begin, kByteClasses);
        if (end < size && ClassOf(relativePath[end]) == kNeverInName) return false;
        if (end == begin) {
            // An empty component: the file's name, or a root of its own.
            if (end == size || (begin == 0 && !leadingSeparatorCollapses)) return false;
        } else if (!IsPlainComponent(relativePath.substr(begin, end - begin))) {
            return false;
        }
        if (end == size) return true;
        begin = end + 1;
    }
}

bool FitsWindowsPaths(const std::string& folder, const std::string& relativePath) {
    if (folder.size() + relativePath.size() > kLongestFilePath) return false;
    // The folders made below the folder: the file's own is the longest.
    const size_t last = LastSeparator(relativePath);
    return last == std::string::npos || folder.size() + last <= kLongestFolderPath;
}

bool IsInsideFolder(const std::string& destinationFolder, const std::string& targetFolder,
                    const std::string& targetName) {
    if (!StartsWith(targetFolder, destinationFolder)) return false;
    const std::string below =
        DropFirst(targetFolder, static_cast<int32_t>(destinationFolder.size())) + targetName;
    return IsSafeBelow(below, LeadingSeparatorCollapses(destinationFolder));
}
