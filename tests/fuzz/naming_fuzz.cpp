// libFuzzer target: the naming rules and the path-safety rule together. The
// first byte picks the options, the rest is an entry name. Whatever the name,
// a target the rule lets through must, read the way Windows reads a path,
// name a plain file strictly below the folder; and the existence rule must
// look only below it too.
#include <cstdint>
#include <string>
#include <vector>

#include "extract/EntryNaming.h"
#include "extract/PathSafety.h"
#include "extract/TargetNaming.h"
#include "extract/WindowsTree.h"
#include "text/WindowsNames.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// How deep below the folder Windows puts a relative path joined to it, or -1
// when it leaves the folder or names no plain file: separators collapse, "."
// stays and ".." climbs, trailing dots and spaces go, and a drive, a stream
// or a device is no plain file. Written apart from the rule it checks.
int DepthBelow(const std::string& relativePath, bool leadingSeparatorCollapses) {
    if (!relativePath.empty() && IsPathSeparator(relativePath[0]) && !leadingSeparatorCollapses)
        return -1;
    std::vector<std::string> parts;
    std::string part;
    auto close = [&]() -> bool {
        const std::string name = WithoutTrailingDotsAndSpaces(part);
        part.clear();
        if (name.empty()) return true;  // "", "." or a run of dots and spaces: stays here
        if (name == "..") return false;
        if (name.find(':') != std::string::npos || IsDeviceName(name)) return false;
        parts.push_back(name);
        return true;
    };
    for (const char c : relativePath) {
        if (!IsPathSeparator(c)) {
            part += c;
            continue;
        }
        // A component of dots alone beyond one climbs as ".." does.
        if (part.find_first_not_of('.') == std::string::npos && part.size() >= 2) return -1;
        if (!close()) return -1;
    }
    if (part.empty() || WithoutTrailingDotsAndSpaces(part) != part)
        return -1;  // no plain file name
    if (!close()) return -1;
    return static_cast<int>(parts.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const NamingOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    const bool collapses = (data[0] & 8) != 0;
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);

    const RelativeTarget target = TargetOf(name, options);
    Check(!target.decompress || target.name.size() >= 3);
    if (IsSafeBelow(target.Path(), collapses)) {
        Check(DepthBelow(target.Path(), collapses) >= 1);
        const ExistenceNames names = ExistenceNamesOf(target.Path());
        Check(names.target == target.Path());
        if (!names.shortened.empty())
            Check(DepthBelow(WithoutTrailingDotsAndSpaces(names.shortened), true) >= 1);
    }
    // A path's key, however it is worked out, is its parts' keys.
    static const WindowsTree tree{CodePage(1252)};
    for (const std::string& path : {name, target.name})
        Check(tree.PathKey(path) == WindowsTree::PathKeyOfParts(tree.SystemParts(path)));
    // Knowing the path safe spares the existence rule a check, not a name.
    for (const std::string& path : {target.Path(), name})
        if (IsSafeBelow(path, true))
            Check(ExistenceViewsOf(path, true).shortened == ExistenceViewsOf(path).shortened);
    // The window's join agrees with the rules for its own folder: path
    // safety, no NUL byte anywhere in the name, Windows' path lengths.
    const std::string destination = "D:\\out\\";
    const ExtractTarget joined = NameEntry(name, 0, 0, destination, options);
    Check(joined.Safe == (IsSafeBelow(target.Path(), true) && !HoldsNulByte(name) &&
                          FitsWindowsPaths(destination, target.Path())));
    Check(joined.TargetPath() == destination + target.Path());
    return 0;
}
