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
//
// The tree and the maps are the run's thread's alone. The workers reach a
// folder through the spot the run's thread located: its handle, opened on
// first use and closed again when too many are open, is all they share, under
// a lock of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "cli/Console.h"
#include "cli/OutputFolder.h"
#include "extract/PathSafety.h"
#include "extract/WindowsTree.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "files/PendingLeftovers.h"
#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

namespace {

// A part Windows accepts as a name.
bool IsValidPart(std::string_view part) {
    return !part.empty() && !HasRefusedCharacter(part);
}

// Open folders at most, besides the root: an archive may have more folders
// than a process may hold open.
constexpr size_t kOpenFolders = 64;

// Hashes a std::string and a std::string_view alike, so that a map keyed by
// strings is asked with a part of a path without copying it out.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

// A folder below the root that the run has found or made.
struct OutputFolder::Folder {
    // Its path from the root, as spelled on disk; set once, when the folder
    // is first found, and read by the workers from then on.
    std::vector<std::string> names;
    std::shared_ptr<OpenFolder> handle;  // open, or null until needed again (handleMutex)
    bool named = false;                  // names is set
    bool listed = false;                 // its names were read (or the folder is new)
};

struct OutputFolder::State {
    std::string root;
    std::string windowsRoot;  // the root as Wine names it, ending in "\"
    // What the disk holds below the root, as far as the run has looked.
    WindowsTree tree;
    std::shared_ptr<OpenFolder> rootHandle;
    // Guards the folders' handles and the list of those open.
    std::mutex handleMutex;
    std::vector<Folder*> open;
    // The folders found so far by their key paths (the root's own is "").
    std::unordered_map<std::string, Folder> folders;
    // Each folder path found so far, by the path as given: its key path, the
    // folder, and its listing once read. Never stale: folders are only ever
    // added during a run.
    struct FoundFolder {
        std::string keyPath;
        Folder* folder = nullptr;
        TreeFolder* listing = nullptr;
    };
    std::unordered_map<std::string, FoundFolder, TextHash, std::equal_to<>> found;
    // Which pending-file names are an entry's file (by path key), not a leftover.
    std::function<bool(const std::string&)> spare;
    std::vector<LeftoversRemoved> leftovers;

    explicit State(const CodePage& page) : tree(page) {}

    // The folder's handle, reached from the root part by part. Any thread.
    std::shared_ptr<OpenFolder> Handle(Folder& folder) {
        if (folder.names.empty()) return rootHandle;
        const std::lock_guard<std::mutex> lock(handleMutex);
        if (folder.handle) return folder.handle;
        if (open.size() >= kOpenFolders) {
            // A file under way keeps its folder's handle until it is named.
            for (Folder* f : open) f->handle.reset();
            open.clear();
        }
        std::shared_ptr<OpenFolder> handle = rootHandle;
        for (const std::string& name : folder.names) handle = handle->OpenChild(name);
        folder.handle = handle;
        open.push_back(&folder);
        return handle;
    }

    // The folder as the user's system shows it, spelled as it stands on disk.
    std::string Shown(const Folder& folder) const {
        std::string shown = root;
        for (const std::string& name : folder.names) shown += "/" + name;
        return ShownAsTyped(shown);
    }

    // The folder's names, read from the disk the first time. The pending
    // files an ended run left there go then, before the run writes there.
    TreeFolder& ListingOf(const std::string& keyPath) {
        TreeFolder& listing = tree.FolderAt(keyPath);
        Folder& folder = folders[keyPath];
        if (folder.listed) return listing;
        folder.listed = true;
        std::shared_ptr<OpenFolder> handle;
        std::vector<FolderItem> items;
        try {
            handle = Handle(folder);
            items = handle->List();
        } catch (const IoError&) {
            return listing;  // gone: nothing is there
        }
        int removed = 0;
        // Two names on disk that differ only in case: the first one found answers.
        for (FolderItem& item : items) {
            const std::string key = WindowsTree::KeyOf(item.name);
            if (item.kind == ItemKind::File && IsLeftPending(item.name) &&
                !(spare && spare(keyPath + key + "/")) &&
                unlinkat(handle->Descriptor(), item.name.c_str(), 0) == 0) {
                ++removed;
                continue;
            }
            listing.Add(key, {std::move(item.name), item.kind});
        }
        if (removed > 0) leftovers.push_back({Shown(folder), removed});
        return listing;
    }

    // The key path of the folder of the parts; with create, missing ones are
    // made. Sets errno and returns false when it cannot, with reached: the
    // parts found or made before the one that failed.
    bool FindFolder(const std::vector<std::string>& parts, bool create, std::string& keyPath,
                    size_t& reached) {
        std::string at;
        for (reached = 0; reached < parts.size(); ++reached) {
            const std::string& part = parts[reached];
            if (!IsValidPart(part)) {
                errno = EINVAL;
                return false;
            }
            const std::string name = tree.SystemName(part);
            const std::string key = WindowsTree::KeyOf(name);
            TreeFolder& listing = ListingOf(at);
            std::vector<std::string> names = folders[at].names;
            if (const TreeName* known = listing.Find(key)) {
                if (known->kind != ItemKind::Folder) {
                    errno = ENOTDIR;
                    return false;
                }
                names.push_back(known->spelling);
            } else {
                if (!create) {
                    errno = ENOENT;
                    return false;
                }
                try {
                    if (!Handle(folders[at])->MakeChild(name)) return false;
                } catch (const IoError& e) {
                    errno = e.Code();
                    return false;
                }
                listing.Add(key, TreeName{name, ItemKind::Folder});
                names.push_back(name);
                folders[at + key + "/"].listed = true;  // new, so known to be empty
            }
            at += key + "/";
            Folder& found = folders[at];
            if (!found.named) {
                found.names = std::move(names);
                found.named = true;
            }
        }
        keyPath = at;
        return true;
    }

    // A folder path found before, or null. The last one asked is kept
    // aside: an entry asks about the names of one folder in a row.
    FoundFolder* KnownFolderPath(std::string_view path) {
        if (lastFound != nullptr && path == lastFoundPath) return lastFound;
        const auto known = found.find(path);
        if (known == found.end()) return nullptr;
        lastFoundPath = known->first;
        lastFound = &known->second;
        return lastFound;
    }
    std::string_view lastFoundPath;  // a key of found
    FoundFolder* lastFound = nullptr;

    // FindFolder for a folder path, remembered once found. Where it fails,
    // failed: the folder that could not be found or made.
    FoundFolder* FindFolderPath(std::string_view path, bool create, std::string* failed = nullptr) {
        if (FoundFolder* known = KnownFolderPath(path)) return known;
        const std::vector<std::string> parts = PathParts(std::string(path));
        size_t reached = 0;
        std::string keyPath;
        if (!FindFolder(parts, create, keyPath, reached)) {
            if (failed) {
                const int code = errno;
                *failed = root;
                for (size_t i = 0; i <= reached && i < parts.size(); ++i)
                    *failed += "/" + Printable(parts[i]);
                errno = code;
            }
            return nullptr;
        }
        Folder* folder = &folders[keyPath];
        return &found.emplace(std::string(path), FoundFolder{std::move(keyPath), folder, nullptr})
                    .first->second;
    }

    // The file's name a path ends in, without the dots and spaces Windows
    // drops, and where the name begins in the path; false, errno set, where
    // it names no file Windows would make.
    static bool FileNameOf(std::string_view path, std::string_view& last, size_t& begin) {
        // The last part names the file, the ones before it the folder.
        size_t end = path.size();
        while (end > 0 && IsPathSeparator(path[end - 1])) --end;
        if (end == 0) {
            errno = EINVAL;
            return false;
        }
        const size_t separator = LastSeparator(path.substr(0, end));
        begin = separator == std::string::npos ? 0 : separator + 1;
        last = path.substr(begin, end - begin);
        while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.remove_suffix(1);
        if (last.empty() || HasRefusedCharacter(last)) {
            errno = EINVAL;
            return false;
        }
        return true;
    }

    // The key of a file's name in its folder.
    void NameKeyOf(std::string_view name, std::string& key) const {
        key.clear();
        tree.AppendPathKey(name, key);
        key.pop_back();  // the part's "/"
    }

    // Where path leads: its folder (null, errno set, when the folder is
    // missing or the name is one Windows refuses), and the key of the file's
    // name; with name, that name as spelled here.
    FoundFolder* FindFile(std::string_view path, std::string* name, std::string& key) {
        std::string_view last;
        size_t begin = 0;
        if (!FileNameOf(path, last, begin)) return nullptr;
        FoundFolder* folder = FindFolderPath(path.substr(0, begin), false);
        if (!folder) return nullptr;
        NameKeyOf(last, key);
        if (name) *name = tree.SystemName(std::string(last));
        if (!folder->listing) folder->listing = &ListingOf(folder->keyPath);
        return folder;
    }
    std::string keyBuffer;  // where IsFile makes its keys
};

OutputFolder::OutputFolder(const std::string& root, const CodePage& page)
    : state_(std::make_unique<State>(page)) {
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
    if (!NativeFolderExists(state_->root) && !ForceNativeFolders(state_->root))
        throw IoError(errno, state_->root);
    // The folder the user named may be a link; those below it never are.
    state_->rootHandle = OpenFolder::Open(state_->root);
    state_->folders[""].named = true;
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
    std::string failed;
    if (!state_->FindFolderPath(folder, true, &failed)) throw IoError(errno, failed);
}

void OutputFolder::Locate(Spot& spot) {
    const State::FoundFolder* found = state_->FindFile(spot.path, &spot.name, spot.nameKey);
    if (!found) {
        spot.error = errno;
        return;
    }
    spot.folder = found->folder;
    spot.listing = found->listing;
    if (const TreeName* found = spot.listing->Find(spot.nameKey)) {
        spot.isFolder = found->kind == ItemKind::Folder;
        spot.isFile = !spot.isFolder;
        if (spot.isFile) spot.name = found->spelling;  // the first spelling stays
    }
}

bool OutputFolder::IsFile(std::string_view path) {
    const State::FoundFolder* found = state_->FindFile(path, nullptr, state_->keyBuffer);
    if (!found) return false;
    const TreeName* name = found->listing->Find(state_->keyBuffer);
    return name && name->kind != ItemKind::Folder;
}

std::unique_ptr<PendingFile> OutputFolder::Create(const Spot& spot) {
    if (spot.error != 0) {
        const size_t folderEnd = LastSeparator(spot.path);
        throw IoError(
            spot.error,
            DisplayPath(folderEnd == std::string::npos ? "" : spot.path.substr(0, folderEnd)));
    }
    return std::make_unique<PendingFile>(state_->Handle(*spot.folder));
}

void OutputFolder::Commit(std::unique_ptr<PendingFile> file, const Spot& spot,
                          std::string* shownAs) const {
    if (spot.error == EINVAL)
        throw IoError(EINVAL, DisplayPath(spot.path), "the name is not valid on Windows");
    if (spot.error != 0) throw IoError(spot.error, DisplayPath(spot.path));
    if (spot.isFolder) throw IoError(EISDIR, DisplayPath(spot.path));
    if (shownAs) *shownAs = state_->Shown(*spot.folder) + "/" + ShownAsTyped(spot.name);
    file->Commit(state_->Handle(*spot.folder), spot.name);
}

bool OutputFolder::Remove(const Spot& spot) const {
    if (spot.error != 0 || !spot.isFile) return false;
    try {
        return unlinkat(state_->Handle(*spot.folder)->Descriptor(), spot.name.c_str(), 0) == 0;
    } catch (const IoError&) {
        return false;  // the folder is gone: so is the file
    }
}

void OutputFolder::Wrote(const Spot& spot) {
    if (spot.listing) spot.listing->PutFile(spot.nameKey, spot.name);
}

void OutputFolder::Removed(const Spot& spot) {
    if (spot.listing) spot.listing->Erase(spot.nameKey);
}

void OutputFolder::SpareFromLeftovers(std::function<bool(const std::string& pathKey)> spare) {
    state_->spare = std::move(spare);
}

std::vector<OutputFolder::LeftoversRemoved> OutputFolder::TakeLeftoversRemoved() {
    return std::move(state_->leftovers);
}

std::string OutputFolder::PathKey(const std::string& path) const {
    return state_->tree.PathKey(path);
}

void OutputFolder::AppendPathKey(std::string_view path, std::string& key) const {
    state_->tree.AppendPathKey(path, key);
}

std::string OutputFolder::DisplayPath(const std::string& path) const {
    std::string shown = state_->root;
    for (const std::string& part : PathParts(path)) shown += "/" + Printable(part);
    return shown;
}
