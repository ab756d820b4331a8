/*
 * Reads folder trees back through std::filesystem for tests to compare. The recursive walks start
 * at WalkRoot's form of the folder, and where paths are returned RelativePath turns them into keys
 * relative to that same start. TreeOf and the two name lists throw on a folder that cannot be
 * opened, while CountFilesBelow takes errors as a code and returns what it has counted.
 */
#include "testsupport/TreeReader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "testsupport/FileBytes.h"

namespace fixture {

namespace fs = std::filesystem;

namespace {

// The walk starts from the folder without a trailing separator, so that every
// path it gives is the folder's path, one separator, and the relative part.
fs::path WalkRoot(const std::string& root) {
    fs::path path(root);
    // A path such as "out/" has an empty filename, and its parent_path is "out"; "out" itself is
    // kept.
    return path.has_filename() ? path : path.parent_path();
}

std::string RelativePath(const fs::path& path, const fs::path& root) {
    return path.lexically_relative(root).generic_string();
}

}  // namespace

std::map<std::string, std::string> TreeOf(const std::string& root) {
    const fs::path from = WalkRoot(root);
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const std::string relative = RelativePath(e.path(), from);
        if (e.is_directory()) {
            // The slash keeps an empty folder apart from an empty file, since both have "" as
            // their value.
            tree[relative + "/"] = "";
            continue;
        }
        std::optional<std::string> bytes = FileBytes(e.path().string());
        if (!bytes) throw std::runtime_error("cannot read " + e.path().string());
        tree[relative] = std::move(*bytes);
    }
    return tree;
}

std::vector<std::string> FilesBelow(const std::string& root) {
    const fs::path from = WalkRoot(root);
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from))
        if (e.is_regular_file()) files.push_back(RelativePath(e.path(), from));
    // Directory iteration has no specified order, so sorting makes the list comparable.
    std::sort(files.begin(), files.end());
    return files;
}

size_t CountFilesBelow(const std::string& root) {
    std::error_code error;
    size_t count = 0;
    for (fs::recursive_directory_iterator walk(WalkRoot(root), error), end; !error && walk != end;
         walk.increment(error))
        if (walk->is_regular_file(error)) ++count;
    return count;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fixture
