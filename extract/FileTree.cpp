/*
 * Walks a folder tree depth first, each level extending the path and parts its parent hands down.
 * All levels fill one FileTree. Folders themselves are not recorded, so an empty one leaves no
 * trace.
 */
#include "extract/FileTree.h"

#include <algorithm>

#include "extract/WindowsTree.h"
#include "files/FolderItems.h"

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

void ReadFolder(const std::string& native, const std::vector<std::string>& parts, FileTree& tree) {
    std::vector<FolderItem> items = ListFolder(native);
    // The order decides which file keeps a shared key: "A.txt" sorts before "a.txt", so it enters
    // the map whatever order the listing had.
    std::sort(items.begin(), items.end(),
              [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    for (const FolderItem& item : items) {
        TreeFile file;
        const bool endsInSeparator =
            !native.empty() && (native.back() == '/' || native.back() == kSeparator);
        file.path = native + (endsInSeparator ? "" : std::string(1, kSeparator)) + item.name;
        file.parts = parts;
        file.parts.push_back(item.name);
        for (const std::string& part : file.parts)
            file.shown += (file.shown.empty() ? "" : "/") + part;
        if (item.kind == ItemKind::Folder) {
            ReadFolder(file.path, file.parts, tree);
        } else if (item.kind == ItemKind::File) {
            // A taken key leaves the earlier file in place, and file, not yet moved from, can
            // still go to shadowed whole.
            const auto [at, first] =
                tree.files.try_emplace(WindowsTree::PathKeyOfParts(file.parts));
            if (first)
                at->second = std::move(file);
            else
                tree.shadowed.push_back(std::move(file));
        } else {
            tree.others.push_back(std::move(file));
        }
    }
}

}  // namespace

FileTree ReadFileTree(const std::string& root) {
    FileTree tree;
    ReadFolder(root, {}, tree);
    return tree;
}
