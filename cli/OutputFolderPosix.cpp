// The output folder on Linux: the tree Windows would make (see OutputFolder.h).
// Each folder's listing is read once and kept up to date as the run writes,
// so that a lookup without regard to case costs no system call; each folder
// path, once found, is remembered, since an archive's entries share a few
// folders and every entry looks its folder up several times.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>
#include <vector>

#include "cli/Console.h"
#include "cli/NameText.h"
#include "cli/OutputFolder.h"
#include "extract/PathSafety.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "text/WindowsNames.h"

namespace {

enum class Kind { File, Folder, Other };

struct Known {
    std::string name;  // as it is spelled on disk
    Kind kind;
};

// A folder's entries by their keys (NameKey).
using Listing = std::unordered_map<std::string, Known>;

// A part Windows accepts as a name.
bool IsValidPart(const std::string& part) {
    return !part.empty() && !HasRefusedCharacter(part);
}

Kind KindOf(const std::string& native) {
    struct stat st;
    if (lstat(native.c_str(), &st) != 0) return Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

// Where a path leads, once its folder was found.
struct FileEntry {
    std::string folder;  // the native folder
    std::string key;     // the file's NameKey
    std::string name;    // its UTF-8 name, without the dots and spaces Windows drops
};

}  // namespace

struct OutputFolder::State {
    std::string root;
    std::unordered_map<std::string, Listing> listings;  // by the folder's native path
    // The native path of each folder path found so far, by the path as given.
    // Never stale: folders are only ever added during a run.
    std::unordered_map<std::string, std::string> found;
    // Open folders by native path; a few at a time, since an archive may
    // have more folders than a process may hold open.
    std::unordered_map<std::string, std::shared_ptr<OpenFolder>> open;

    // The folder opened (the folder the user named may be a link: links below
    // it are never reached, FindFolder refuses them).
    std::shared_ptr<OpenFolder> Open(const std::string& native) {
        const auto known = open.find(native);
        if (known != open.end()) return known->second;
        std::shared_ptr<OpenFolder> folder = OpenFolder::Open(native);
        if (open.size() >= 64) open.clear();
        open.emplace(native, folder);
        return folder;
    }

    Listing& ListingOf(const std::string& folder) {
        const auto found = listings.find(folder);
        if (found != listings.end()) return found->second;
        Listing& listing = listings[folder];
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                Kind kind = Kind::Other;
                if (e->d_type == DT_REG)
                    kind = Kind::File;
                else if (e->d_type == DT_DIR)
                    kind = Kind::Folder;
                else if (e->d_type == DT_UNKNOWN)
                    kind = KindOf(folder + "/" + name);
                // Two names on disk that differ only in case: the first one found answers.
                listing.emplace(NameKey(name), Known{name, kind});
            }
            closedir(dir);
        }
        return listing;
    }

    // The native folder of the parts; with create, missing ones are made.
    // Sets errno and returns false when it cannot.
    bool FindFolder(const std::vector<std::string>& parts, bool create, std::string& native) {
        native = root;
        for (const std::string& part : parts) {
            if (!IsValidPart(part)) {
                errno = EINVAL;
                return false;
            }
            const std::string name = NameInUtf8(part);
            Listing& listing = ListingOf(native);
            const std::string key = NameKey(name);
            const auto found = listing.find(key);
            if (found != listing.end()) {
                if (found->second.kind != Kind::Folder) {
                    errno = ENOTDIR;
                    return false;
                }
                native += "/" + found->second.name;
                continue;
            }
            if (!create) {
                errno = ENOENT;
                return false;
            }
            const std::string made = native + "/" + name;
            if (mkdir(made.c_str(), 0777) != 0) return false;
            listing.emplace(key, Known{name, Kind::Folder});
            listings.emplace(made, Listing{});  // new, so known to be empty
            native = made;
        }
        return true;
    }

    // FindFolder for a folder path, remembered once found.
    bool FindFolderPath(const std::string& path, bool create, std::string& native) {
        const auto known = found.find(path);
        if (known != found.end()) {
            native = known->second;
            return true;
        }
        if (!FindFolder(PathParts(path), create, native)) return false;
        found.emplace(path, native);
        return true;
    }

    // The folder and the file entry of path. False (errno set) when the
    // folder is missing or the name is one Windows refuses.
    bool FindFile(const std::string& path, FileEntry& entry) {
        // The last part names the file, the ones before it the folder.
        size_t end = path.find_last_not_of("\\/");
        if (end == std::string::npos) {
            errno = EINVAL;
            return false;
        }
        ++end;
        const size_t begin = path.find_last_of("\\/", end - 1) + 1;  // 0 when there is none
        const std::string last = WithoutTrailingDotsAndSpaces(path.substr(begin, end - begin));
        if (!IsValidPart(last)) {
            errno = EINVAL;
            return false;
        }
        if (!FindFolderPath(path.substr(0, begin), false, entry.folder)) return false;
        entry.name = NameInUtf8(last);
        entry.key = NameKey(entry.name);
        return true;
    }
};

OutputFolder::OutputFolder(const std::string& root) : state_(std::make_unique<State>()) {
    state_->root = root.empty() ? "." : root;
    while (state_->root.size() > 1 && state_->root.back() == '/') state_->root.pop_back();
}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Prepare() {
    if (!FolderExists(state_->root) && !ForceFolders(state_->root))
        throw IoError(errno, state_->root);
}

bool OutputFolder::Holds(const std::string& relativePath) const {
    // Every path is taken apart into its parts here, so a leading separator
    // collapses into the folder.
    return IsSafeBelow(relativePath, true);
}

void OutputFolder::MakeFolders(const std::string& folder) {
    std::string native;
    state_->FindFolderPath(folder, true, native);
}

bool OutputFolder::FileExists(const std::string& path) {
    FileEntry entry;
    if (!state_->FindFile(path, entry)) return false;
    const Listing& listing = state_->ListingOf(entry.folder);
    const auto found = listing.find(entry.key);
    return found != listing.end() && found->second.kind != Kind::Folder;
}

std::unique_ptr<PendingFile> OutputFolder::Create(const std::string& folder) {
    std::string native;
    if (!state_->FindFolderPath(folder, false, native)) throw IoError(errno, DisplayPath(folder));
    return std::make_unique<PendingFile>(state_->Open(native));
}

void OutputFolder::Commit(std::unique_ptr<PendingFile> file, const std::string& path) {
    FileEntry entry;
    if (!state_->FindFile(path, entry)) {
        if (errno == EINVAL)
            throw IoError(EINVAL, DisplayPath(path), "the name is not valid on Windows");
        throw IoError(errno, DisplayPath(path));
    }
    Listing& listing = state_->ListingOf(entry.folder);
    const auto found = listing.find(entry.key);
    if (found != listing.end()) {
        if (found->second.kind == Kind::Folder) throw IoError(EISDIR, DisplayPath(path));
        entry.name = found->second.name;  // the first spelling stays
    }
    file->Commit(state_->Open(entry.folder), entry.name);
    listing[entry.key] = Known{entry.name, Kind::File};
}

void OutputFolder::Remove(const std::string& path) {
    FileEntry entry;
    if (!state_->FindFile(path, entry)) return;
    Listing& listing = state_->ListingOf(entry.folder);
    const auto found = listing.find(entry.key);
    if (found == listing.end() || found->second.kind == Kind::Folder) return;
    if (unlink((entry.folder + "/" + found->second.name).c_str()) == 0) listing.erase(found);
}

std::string OutputFolder::DisplayPath(const std::string& path) const {
    std::string shown = state_->root;
    for (const std::string& part : PathParts(path)) shown += "/" + Printable(part);
    return shown;
}
