// Checks the components of an output path below the destination folder.
#include "extract/PathSafety.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/TextHelpers.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Windows opens these as devices whatever folder they appear in and whatever
// extension follows: "C:\out\nul.txt" is the NUL device, not a file.
bool IsDeviceName(const std::string& component) {
    // The device part ends at the first "."; spaces before it are ignored.
    const std::string base = TrimTrailingChar(component.substr(0, component.find('.')), ' ');
    std::string upper;
    for (const char c : base) upper += AsciiUpper(c);
    static constexpr std::array<std::string_view, 6> kPlain{"CON", "PRN",    "AUX",
                                                            "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view name : kPlain)
        if (upper == name) return true;
    if (upper.size() != 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
        return false;
    // Digits 1 to 9, and in the ANSI code page the superscripts one, two and three.
    const auto digit = static_cast<unsigned char>(upper[3]);
    return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

}  // namespace

bool IsPlainComponent(const std::string& component) {
    if (component.empty()) return false;
    if (component.find(':') != std::string::npos) return false;
    // Covers "." and "..", and every name that Windows would strip to another one.
    if (component.back() == '.' || component.back() == ' ') return false;
    return !IsDeviceName(component);
}

bool IsInsideFolder(const std::string& destinationFolder, const std::string& targetFolder,
                    const std::string& targetName) {
    if (!StartsWith(targetFolder, destinationFolder)) return false;
    const std::string below =
        DropFirst(targetFolder, static_cast<int32_t>(destinationFolder.size())) + targetName;
    // A separator right after the destination doubles the one it ends in, which
    // Windows collapses; without such a one it would start a root of its own.
    const bool endsInSeparator =
        !destinationFolder.empty() && IsSeparator(destinationFolder.back());
    const bool onlySeparators = std::all_of(destinationFolder.begin(), destinationFolder.end(),
                                            [](char c) { return IsSeparator(c); });
    const bool leadingEmptyAllowed = endsInSeparator && !onlySeparators;
    // Every component up to and including the last, which is the file's name.
    size_t begin = 0;
    for (size_t i = 0; i <= below.size(); ++i) {
        if (i < below.size() && !IsSeparator(below[i])) continue;
        const std::string component = below.substr(begin, i - begin);
        const bool last = i == below.size();
        if (component.empty()) {
            if (last || (begin == 0 && !leadingEmptyAllowed)) return false;
        } else if (!IsPlainComponent(component)) {
            return false;
        }
        begin = i + 1;
    }
    return true;
}
