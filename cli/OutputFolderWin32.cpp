// The output folder on Windows: the system itself compares names without
// regard to case and drops trailing dots and spaces; what is left to do is
// keep an existing file's spelling when it is replaced.
#include <windows.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "cli/Console.h"
#include "cli/OutputFolder.h"
#include "extract/PathSafety.h"
#include "extract/WindowsTree.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "files/PendingLeftovers.h"
#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

struct OutputFolder::State {
    explicit State(const CodePage& page) : tree(page) {}
    std::string root;      // ends in "\"
    std::string fullRoot;  // the same, as a full path
    WindowsTree tree;      // for the paths' keys: the system keeps the tree itself
    // Guards what follows: the folders a file was made in so far (by
    // their keys), and what went from them.
    std::mutex mutex;
    std::unordered_set<std::string> visited;
    std::function<bool(const std::string&)> spare;
    std::vector<LeftoversRemoved> leftovers;
    // Folders below the root as they are spelled on disk, each ending in
    // "\", by their keys: for showing the paths written.
    std::unordered_map<std::string, std::string> spelled;

    // The folder of the first count parts as spelled on disk: a folder that
    // was there keeps its letter case, and the system drops the dots and
    // spaces that end a name.
    std::string Spelled(const std::vector<std::string>& parts, size_t count) {
        if (count == 0) return "";
        std::string path;
        for (size_t i = 0; i < count; ++i) path += parts[i] + "\\";
        const std::string key = tree.PathKey(path);
        if (const auto known = spelled.find(key); known != spelled.end()) return known->second;
        const std::string parent = Spelled(parts, count - 1);
        std::string name = WithoutTrailingDotsAndSpaces(parts[count - 1]);
        WIN32_FIND_DATAA found;
        const HANDLE search = name.find_first_of("*?") == std::string::npos
                                  ? FindFirstFileA((root + parent + name).c_str(), &found)
                                  : INVALID_HANDLE_VALUE;
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            name = found.cFileName;
        }
        return spelled[key] = parent + name + "\\";
    }
};

OutputFolder::OutputFolder(const std::string& root, const CodePage& page)
    : state_(std::make_unique<State>(page)) {
    state_->root = WithTrailingBackslash(root.empty() ? "." : root);
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(state_->root.c_str(), sizeof full, full, nullptr);
    state_->fullRoot = n > 0 && n < sizeof full ? WithTrailingBackslash(full) : state_->root;
}

bool OutputFolder::FitsWindowsPaths(const std::string& relativePath) const {
    return ::FitsWindowsPaths(state_->fullRoot, relativePath);
}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Prepare() {
    if (!FolderExists(state_->root) && !ForceFolders(state_->root))
        throw IoError(static_cast<int32_t>(GetLastError()), state_->root);
}

bool OutputFolder::Holds(const std::string& relativePath) const {
    return IsSafeBelow(relativePath, LeadingSeparatorCollapses(state_->root));
}

void OutputFolder::MakeFolders(const std::string& folder) {
    if (!folder.empty() && !FolderExists(state_->root + folder) &&
        !ForceFolders(state_->root + folder))
        throw IoError(static_cast<int32_t>(GetLastError()),
                      DisplayPath(folder.substr(0, folder.find_last_not_of("\\/") + 1)));
}

void OutputFolder::Locate(Spot& spot) {
    // What stands there matters only for the existence rule: the system
    // itself refuses to name a file over a folder.
    spot.isFile = IsFile(spot.path);
}

bool OutputFolder::IsFile(std::string_view path) {
    return !path.empty() && ::FileExists(state_->root + std::string(path));
}

std::unique_ptr<PendingFile> OutputFolder::Create(const Spot& spot) {
    const std::string folder = spot.path.substr(0, spot.path.find_last_of("\\/") + 1);
    {
        // The first file made in a folder: what an ended run left there goes first.
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->visited.insert(state_->tree.PathKey(folder)).second) {
            const int removed =
                RemoveLeftPending(state_->root + folder, [&](const std::string& name) {
                    return state_->spare && state_->spare(state_->tree.PathKey(folder + name));
                });
            if (removed > 0) {
                std::string shown = state_->root + folder;
                while (shown.size() > 1 && (shown.back() == '\\' || shown.back() == '/'))
                    shown.pop_back();
                state_->leftovers.push_back({Printable(shown), removed});
            }
        }
    }
    return std::make_unique<PendingFile>(state_->root + folder);
}

void OutputFolder::Commit(std::unique_ptr<PendingFile> file, const Spot& spot,
                          std::string* shownAs) const {
    const std::string& path = spot.path;
    std::string target = state_->root + path;
    // The name the file gets: the system drops the dots and spaces that end it.
    const std::vector<std::string> parts = PathParts(path);
    std::string name = parts.empty() ? "" : WithoutTrailingDotsAndSpaces(parts.back());
    // A file already there keeps its spelling: look it up, unless the name
    // holds wildcards, which no file name can.
    if (target.find_first_of("*?") == std::string::npos) {
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA(target.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                name = found.cFileName;
                target = target.substr(0, target.find_last_of("\\/") + 1) + name;
            }
        }
    }
    file->Commit(target);
    if (shownAs && !parts.empty()) {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        *shownAs = ShownAsTyped(state_->root + state_->Spelled(parts, parts.size() - 1) + name);
    }
}

bool OutputFolder::Remove(const Spot& spot) const {
    return !spot.path.empty() && EraseFile(state_->root + spot.path);
}

// The system keeps the tree itself.
void OutputFolder::Wrote(const Spot&) {}
void OutputFolder::Removed(const Spot&) {}

void OutputFolder::SpareFromLeftovers(std::function<bool(const std::string& pathKey)> spare) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->spare = std::move(spare);
}

std::vector<OutputFolder::LeftoversRemoved> OutputFolder::TakeLeftoversRemoved() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return std::move(state_->leftovers);
}

std::string OutputFolder::PathKey(const std::string& path) const {
    return state_->tree.PathKey(path);
}

void OutputFolder::AppendPathKey(std::string_view path, std::string& key) const {
    state_->tree.AppendPathKey(path, key);
}

std::string OutputFolder::DisplayPath(const std::string& path) const {
    return Printable(state_->root + path);
}
