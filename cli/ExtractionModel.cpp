#include "cli/ExtractionModel.h"

std::vector<std::string> ExtractionModel::FolderKeys(const std::string& path) const {
    std::vector<std::string> keys;
    for (size_t end = path.find_first_of("\\/"); end != std::string::npos;
         end = path.find_first_of("\\/", end + 1))
        if (end > 0) keys.push_back(folder_.PathKey(path.substr(0, end)));
    return keys;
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
