// Checks the components of an output path below the destination folder.
#include "extract/PathSafety.h"

#include <algorithm>

#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

namespace {

// One named path component: not empty, no ":" or NUL, no trailing "." or " ", no device.
bool IsPlainComponent(std::string_view component) {
    if (component.empty()) return false;
    for (const char c : component)
        if (c == ':' || c == '\0') return false;
    // Covers "." and "..", and every name that Windows would strip to another one.
    if (component.back() == '.' || component.back() == ' ') return false;
    return !IsDeviceName(component);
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
    size_t begin = 0;
    for (size_t i = 0; i <= relativePath.size(); ++i) {
        if (i < relativePath.size() && !IsPathSeparator(relativePath[i])) continue;
        const std::string_view component = relativePath.substr(begin, i - begin);
        const bool last = i == relativePath.size();
        if (component.empty()) {
            if (last || (begin == 0 && !leadingSeparatorCollapses)) return false;
        } else if (!IsPlainComponent(component)) {
            return false;
        }
        begin = i + 1;
    }
    return true;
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
