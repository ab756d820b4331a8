// The output folder on Linux: the tree Windows would make (see OutputFolder.h).
// Each folder's listing is read once and kept up to date as the run writes,
// so that a lookup without regard to case costs no system call; each folder
// path, once found, is remembered, since an archive's entries share a few
// folders and every entry looks its folder up several times.
//
// Every folder below the root is reached from its parent's open handle, never
// through its path, and never through a link: when a folder is removed or
// replaced (by a file, or a link to elsewhere) while the run goes on, what is
// still to be written there fails and is reported, and nothing lands outside.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "cli/Console.h"
#include "cli/NameText.h"
#include "cli/OutputFolder.h"
#include "extract/PathSafety.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "text/TextHelpers.h"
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

// A folder below the root that the run has found or made.
struct Folder {
    std::vector<std::string> names;      // its path from the root, as spelled on disk
    std::shared_ptr<OpenFolder> handle;  // open, or null until needed again
    Listing listing;
    bool listed = false;  // the listing was read (or the folder is new)
};

// Open folders at most, besides the root: an archive may have more folders
// than a process may hold open.
constexpr size_t kOpenFolders = 64;

// Where a path leads, once its folder was found.
struct FileEntry {
    std::string folder;  // the native folder
    std::string key;     // the file's NameKey
    std::string name;    // its UTF-8 name, without the dots and spaces Windows drops
};

}  // namespace

struct OutputFolder::State {
    std::string root;
    std::string windowsRoot;  // the root as Wine names it, ending in "\"
    // Guards the maps below; the system calls that create, name and write
    // files run outside it.
    std::mutex mutex;
    std::shared_ptr<OpenFolder> rootHandle;
    // The folders found so far by native path (the root's own is "").
    std::unordered_map<std::string, Folder> folders;
    // The native path of each folder path found so far, by the path as given.
    // Never stale: folders are only ever added during a run.
    std::unordered_map<std::string, std::string> found;
    size_t openCount = 0;

    std::string Native(const std::string& relative) const {
        return relative.empty() ? root : root + "/" + relative;
    }

    // The folder's handle, reached from the root part by part.
    std::shared_ptr<OpenFolder> Handle(Folder& folder) {
        if (folder.names.empty()) return rootHandle;
        if (folder.handle) return folder.handle;
        if (openCount >= kOpenFolders) {
            for (auto& [path, f] : folders) f.handle.reset();
            openCount = 0;
        }
        std::shared_ptr<OpenFolder> handle = rootHandle;
        for (const std::string& name : folder.names) handle = handle->OpenChild(name);
        folder.handle = handle;
        ++openCount;
        return handle;
    }

    Listing& ListingOf(Folder& folder) {
        if (folder.listed) return folder.listing;
        folder.listed = true;
        int fd = -1;
        try {
            fd = openat(Handle(folder)->Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } catch (const IoError&) {
            return folder.listing;  // gone: nothing is there
        }
        DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!dir) {
            if (fd >= 0) close(fd);
            return folder.listing;
        }
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            Kind kind = Kind::Other;
            struct stat st;
            if (e->d_type == DT_REG)
                kind = Kind::File;
            else if (e->d_type == DT_DIR)
                kind = Kind::Folder;
            else if (e->d_type == DT_UNKNOWN &&
                     fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                kind = S_ISREG(st.st_mode)   ? Kind::File
                       : S_ISDIR(st.st_mode) ? Kind::Folder
                                             : Kind::Other;
            // Two names on disk that differ only in case: the first one found answers.
            folder.listing.emplace(NameKey(name), Known{name, kind});
        }
        closedir(dir);
        return folder.listing;
    }

    // The native folder of the parts; with create, missing ones are made.
    // Sets errno and returns false when it cannot.
    bool FindFolder(const std::vector<std::string>& parts, bool create, std::string& native) {
        std::string relative;
        Folder* folder = &folders[""];
        for (const std::string& part : parts) {
            if (!IsValidPart(part)) {
                errno = EINVAL;
                return false;
            }
            const std::string name = NameInUtf8(part);
            Listing& listing = ListingOf(*folder);
            const std::string key = NameKey(name);
            const auto known = listing.find(key);
            std::vector<std::string> names = folder->names;
            if (known != listing.end()) {
                if (known->second.kind != Kind::Folder) {
                    errno = ENOTDIR;
                    return false;
                }
                names.push_back(known->second.name);
            } else {
                if (!create) {
                    errno = ENOENT;
                    return false;
                }
                try {
                    if (!Handle(*folder)->MakeChild(name)) return false;
                } catch (const IoError& e) {
                    errno = e.Code();
                    return false;
                }
                listing.emplace(key, Known{name, Kind::Folder});
                names.push_back(name);
                Folder& made = folders[Join(names)];
                made.names = names;
                made.listed = true;  // new, so known to be empty
            }
            relative = Join(names);
            Folder& next = folders[relative];
            next.names = names;
            folder = &next;
        }
        native = Native(relative);
        return true;
    }

    static std::string Join(const std::vector<std::string>& names) {
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : "/") + name;
        return joined;
    }

    Folder& FolderAt(const std::string& native) {
        return folders[native.size() > root.size() ? native.substr(root.size() + 1) : ""];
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
    std::error_code error;
    std::string absolute =
        std::filesystem::absolute(state_->root, error).lexically_normal().string();
    for (char& c : absolute)
        if (c == '/') c = '\\';
    state_->windowsRoot = "Z:" + WithTrailingBackslash(absolute);
}

OutputFolder::~OutputFolder() = default;

void OutputFolder::Prepare() {
    if (!FolderExists(state_->root) && !ForceFolders(state_->root))
        throw IoError(errno, state_->root);
    // The folder the user named may be a link; those below it never are.
    state_->rootHandle = OpenFolder::Open(state_->root);
    state_->folders[""].names.clear();
}

bool OutputFolder::Holds(const std::string& relativePath) const {
    // Every path is taken apart into its parts here, so a leading separator
    // collapses into the folder.
    return IsSafeBelow(relativePath, true);
}

bool OutputFolder::FitsWindowsPaths(const std::string& relativePath) const {
    return ::FitsWindowsPaths(state_->windowsRoot, relativePath);
}

void OutputFolder::MakeFolders(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    std::string native;
    state_->FindFolderPath(folder, true, native);
}

bool OutputFolder::FileExists(const std::string& path) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    FileEntry entry;
    if (!state_->FindFile(path, entry)) return false;
    const Listing& listing = state_->ListingOf(state_->FolderAt(entry.folder));
    const auto found = listing.find(entry.key);
    return found != listing.end() && found->second.kind != Kind::Folder;
}

std::unique_ptr<PendingFile> OutputFolder::Create(const std::string& folder) {
    std::shared_ptr<OpenFolder> handle;
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        std::string native;
        if (!state_->FindFolderPath(folder, false, native))
            throw IoError(errno, DisplayPath(folder));
        handle = state_->Handle(state_->FolderAt(native));
    }
    return std::make_unique<PendingFile>(std::move(handle));
}

void OutputFolder::Commit(std::unique_ptr<PendingFile> file, const std::string& path) {
    FileEntry entry;
    std::shared_ptr<OpenFolder> handle;
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->FindFile(path, entry)) {
            if (errno == EINVAL)
                throw IoError(EINVAL, DisplayPath(path), "the name is not valid on Windows");
            throw IoError(errno, DisplayPath(path));
        }
        Folder& folder = state_->FolderAt(entry.folder);
        const Listing& listing = state_->ListingOf(folder);
        const auto found = listing.find(entry.key);
        if (found != listing.end()) {
            if (found->second.kind == Kind::Folder) throw IoError(EISDIR, DisplayPath(path));
            entry.name = found->second.name;  // the first spelling stays
        }
        handle = state_->Handle(folder);
    }
    file->Commit(handle, entry.name);
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ListingOf(state_->FolderAt(entry.folder))[entry.key] = Known{entry.name, Kind::File};
}

void OutputFolder::Remove(const std::string& path) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    FileEntry entry;
    if (!state_->FindFile(path, entry)) return;
    Folder& folder = state_->FolderAt(entry.folder);
    Listing& listing = state_->ListingOf(folder);
    const auto found = listing.find(entry.key);
    if (found == listing.end() || found->second.kind == Kind::Folder) return;
    try {
        if (unlinkat(state_->Handle(folder)->Descriptor(), found->second.name.c_str(), 0) == 0)
            listing.erase(found);
    } catch (const IoError&) {
        // The folder is gone: so is the file.
    }
}

std::string OutputFolder::PathKey(const std::string& path) const {
    const std::vector<std::string> parts = PathParts(path);
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string part =
            i + 1 < parts.size() ? parts[i] : WithoutTrailingDotsAndSpaces(parts[i]);
        key += NameKey(NameInUtf8(part)) + "/";
    }
    return key;
}

std::string OutputFolder::DisplayPath(const std::string& path) const {
    std::string shown = state_->root;
    for (const std::string& part : PathParts(path)) shown += "/" + Printable(part);
    return shown;
}
