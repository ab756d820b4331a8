#include "cli/ExtractionModel.h"

#include "text/WindowsNames.h"

const std::vector<std::string>& ExtractionModel::FolderKeys(const std::string& path) {
    // Only the folder part of the path has separators to end keys at.
    const size_t last = LastSeparator(path);
    const std::string folder = last == std::string::npos ? "" : path.substr(0, last + 1);
    const auto known = folderKeys_.find(folder);
    if (known != folderKeys_.end()) return known->second;
    std::vector<std::string> keys;
    for (size_t end = 0; end < folder.size(); ++end)
        if (end > 0 && IsPathSeparator(folder[end]))
            keys.push_back(folder_.PathKey(folder.substr(0, end)));
    return folderKeys_.emplace(folder, std::move(keys)).first->second;
}

bool ExtractionModel::HoldsFile(const std::string& path) const {
    return files_.count(folder_.PathKey(path)) != 0;
}

ExtractionModel::Placed ExtractionModel::Begin(const RelativeTarget& target) {
    // The folders are made before the existence rule is asked; a file of
    // an earlier entry where a folder would be stops the making there.
    if (target.folderLayout) {
        for (const std::string& key : FolderKeys(target.folder)) {
            if (files_.count(key) != 0) break;
            folders_.insert(key);
        }
    }
    const auto isFile = [this](const std::string& path) { return HoldsFile(path); };
    if (SkipsAsExisting(ExistenceNamesOf(target.Path()), false, isFile)) return Placed::Skipped;
    for (const std::string& key : FolderKeys(target.folder))
        if (folders_.count(key) == 0) return Placed::NotCreated;
    return Placed::Written;
}

ExtractionModel::Placed ExtractionModel::Place(const std::string& path) {
    for (const std::string& key : FolderKeys(path))
        if (folders_.count(key) == 0) return Placed::NotCreated;
    const std::string key = folder_.PathKey(path);
    if (folders_.count(key) != 0) return Placed::NotCreated;
    files_.insert(key);
    return Placed::Written;
}
