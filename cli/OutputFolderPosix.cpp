// The output folder on Linux: the tree Windows would make (see OutputFolder.h).
// Each folder's listing is read once and kept up to date as the run writes,
// so that a lookup without regard to case costs no system call.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "archive/OsFile.h"
#include "cli/Console.h"
#include "cli/OutputFolder.h"
#include "extract/FileSystem.h"
#include "text/AnsiText.h"
#include "text/TextHelpers.h"

namespace {

enum class Kind { kFile, kFolder, kOther };

struct Known {
    std::string name;  // as it is spelled on disk
    Kind kind;
};

// A folder's entries by their case-folded names.
using Listing = std::unordered_map<std::string, Known>;

// Upper case as Windows compares names, for the letters an ANSI name can hold.
uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x153:
            return 0x152;
        case 0x161:
            return 0x160;
        case 0x17E:
            return 0x17D;
        case 0x192:
            return 0x191;
        default:
            return c;
    }
}

// The key a name is looked up by: its UTF-8 with every letter upper-cased.
// Bytes that are not UTF-8 (names other programs wrote) are kept as they are.
std::string FoldKey(const std::string& utf8) {
    std::string key;
    key.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        uint32_t c = b;
        size_t length = 1;
        auto follows = [&](size_t k) {
            return i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        };
        if (b >= 0xC0 && b < 0xE0 && follows(1)) {
            c = (b & 0x1Fu) << 6 | (utf8[i + 1] & 0x3F);
            length = 2;
        } else if (b >= 0xE0 && b < 0xF0 && follows(1) && follows(2)) {
            c = (b & 0x0Fu) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            length = 3;
        }
        const uint32_t upper = UpperOf(c);
        if (upper == c) {
            key.append(utf8, i, length);
        } else if (upper < 0x80) {
            key += static_cast<char>(upper);
        } else {  // every other upper case here lies below 0x800
            key += static_cast<char>(0xC0 | upper >> 6);
            key += static_cast<char>(0x80 | (upper & 0x3F));
        }
        i += length;
    }
    return key;
}

// A part Windows accepts in a name: no control characters and none of "*?<>|":.
bool IsValidPart(const std::string& part) {
    if (part.empty()) return false;
    for (const char c : part)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"*:<>?|", c) != nullptr)
            return false;
    return true;
}

// The parts of a path; a doubled separator collapses, as on Windows.
std::vector<std::string> PartsOf(const std::string& path) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        if (i > begin) parts.push_back(path.substr(begin, i - begin));
        begin = i + 1;
    }
    return parts;
}

// Windows drops the dots and spaces that end a file name.
std::string WithoutTrailingDotsAndSpaces(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

Kind KindOf(const std::string& native) {
    struct stat st;
    if (lstat(native.c_str(), &st) != 0) return Kind::kOther;
    if (S_ISREG(st.st_mode)) return Kind::kFile;
    if (S_ISDIR(st.st_mode)) return Kind::kFolder;
    return Kind::kOther;
}

std::string ErrorText(int code) {
    return OsErrorText(code);
}

// An output under no name at all where the file system allows it (O_TMPFILE):
// it gets its name in one step once complete, and nothing is left behind if
// the program dies. Elsewhere, under a temporary name beside its target.
class PosixPendingFile : public PendingFile {
public:
    PosixPendingFile(int fd, std::string temporary) : fd_(fd), temporary_(std::move(temporary)) {}
    ~PosixPendingFile() override {
        if (fd_ >= 0) close(fd_);
        if (!temporary_.empty()) unlink(temporary_.c_str());
    }

    bool Write(const uint8_t* bytes, size_t count, std::string& error) override {
        while (count > 0) {
            const ssize_t n = write(fd_, bytes, count);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = ErrorText(errno);
                return false;
            }
            bytes += n;
            count -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Truncate(std::string& error) override {
        if (ftruncate(fd_, 0) == 0 && lseek(fd_, 0, SEEK_SET) == 0) return true;
        error = ErrorText(errno);
        return false;
    }

    // Gives the finished file the name target, replacing a file there; on
    // failure the destructor removes it.
    bool MoveTo(const std::string& target, const std::string& spareName, std::string& error) {
        if (temporary_.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return Close(error);
            if (errno != EEXIST) {
                error = ErrorText(errno);
                return false;
            }
            // A file is there to replace: name this one beside it, then rename.
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, spareName.c_str(), AT_SYMLINK_FOLLOW) !=
                0) {
                error = ErrorText(errno);
                return false;
            }
            temporary_ = spareName;
        }
        if (rename(temporary_.c_str(), target.c_str()) != 0) {
            error = ErrorText(errno);
            return false;
        }
        temporary_.clear();
        return Close(error);
    }

private:
    bool Close(std::string& error) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) == 0) return true;
        error = ErrorText(errno);
        return false;
    }

    int fd_;
    std::string temporary_;  // empty while the file has no name
};

}  // namespace

struct OutputFolder::State {
    std::string root;
    std::unordered_map<std::string, Listing> listings;  // by the folder's native path
    unsigned long counter = 0;
    const std::string temporaryPrefix = "/.h4rx-" + std::to_string(getpid()) + "-";

    std::string TemporaryName(const std::string& folder) {
        return folder + temporaryPrefix + std::to_string(++counter) + ".tmp";
    }

    Listing& ListingOf(const std::string& folder) {
        const auto found = listings.find(folder);
        if (found != listings.end()) return found->second;
        Listing& listing = listings[folder];
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                Kind kind = Kind::kOther;
                if (e->d_type == DT_REG)
                    kind = Kind::kFile;
                else if (e->d_type == DT_DIR)
                    kind = Kind::kFolder;
                else if (e->d_type == DT_UNKNOWN)
                    kind = KindOf(folder + "/" + name);
                // Two names on disk that differ only in case: the first one found answers.
                listing.emplace(FoldKey(name), Known{name, kind});
            }
            closedir(dir);
        }
        return listing;
    }

    // The native folder of the first count parts; with create, missing ones
    // are made. Sets errno and returns false when it cannot.
    bool FindFolder(const std::vector<std::string>& parts, size_t count, bool create,
                    std::string& native) {
        native = root;
        for (size_t i = 0; i < count; ++i) {
            if (!IsValidPart(parts[i])) {
                errno = EINVAL;
                return false;
            }
            const std::string name = AnsiToUtf8(parts[i]);
            Listing& listing = ListingOf(native);
            const std::string key = FoldKey(name);
            const auto found = listing.find(key);
            if (found != listing.end()) {
                if (found->second.kind != Kind::kFolder) {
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
            listing.emplace(key, Known{name, Kind::kFolder});
            listings.emplace(made, Listing{});  // new, so known to be empty
            native = made;
        }
        return true;
    }

    // The folder and the file entry of path; the file's name without the
    // dots and spaces Windows drops. False (errno set) when the folder is missing.
    bool FindFile(const std::string& path, std::string& folder, std::string& key,
                  std::string& name) {
        std::vector<std::string> parts = PartsOf(path);
        if (parts.empty()) {
            errno = EINVAL;
            return false;
        }
        const std::string last = WithoutTrailingDotsAndSpaces(parts.back());
        if (!IsValidPart(last)) {
            errno = EINVAL;
            return false;
        }
        if (!FindFolder(parts, parts.size() - 1, false, folder)) return false;
        name = AnsiToUtf8(last);
        key = FoldKey(name);
        return true;
    }
};

OutputFolder::OutputFolder(const std::string& root) : state_(std::make_unique<State>()) {
    state_->root = root.empty() ? "." : root;
    while (state_->root.size() > 1 && state_->root.back() == '/') state_->root.pop_back();
}

OutputFolder::~OutputFolder() = default;

bool OutputFolder::Prepare(std::string& error) {
    if (FolderExists(state_->root)) return true;
    if (ForceFolders(state_->root)) return true;
    error = ErrorText(errno);
    return false;
}

void OutputFolder::MakeFolders(const std::string& folder) {
    const std::vector<std::string> parts = PartsOf(folder);
    std::string native;
    state_->FindFolder(parts, parts.size(), true, native);
}

bool OutputFolder::FileExists(const std::string& path) {
    std::string folder, key, name;
    if (!state_->FindFile(path, folder, key, name)) return false;
    const Listing& listing = state_->ListingOf(folder);
    const auto found = listing.find(key);
    return found != listing.end() && found->second.kind != Kind::kFolder;
}

std::unique_ptr<PendingFile> OutputFolder::Create(const std::string& folder, std::string& error) {
    const std::vector<std::string> parts = PartsOf(folder);
    std::string native;
    if (!state_->FindFolder(parts, parts.size(), false, native)) {
        error = ErrorText(errno);
        return nullptr;
    }
    const int anonymous = open(native.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (anonymous >= 0) return std::make_unique<PosixPendingFile>(anonymous, "");
    for (;;) {
        const std::string temp = state_->TemporaryName(native);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::make_unique<PosixPendingFile>(fd, temp);
        if (errno != EEXIST) {
            error = ErrorText(errno);
            return nullptr;
        }
    }
}

bool OutputFolder::Commit(std::unique_ptr<PendingFile> file, const std::string& path,
                          std::string& error) {
    auto& pending = static_cast<PosixPendingFile&>(*file);
    std::string folder, key, name;
    if (!state_->FindFile(path, folder, key, name)) {
        error = errno == EINVAL ? "the name is not valid on Windows" : ErrorText(errno);
        return false;
    }
    Listing& listing = state_->ListingOf(folder);
    const auto found = listing.find(key);
    if (found != listing.end()) {
        if (found->second.kind == Kind::kFolder) {
            error = ErrorText(EISDIR);
            return false;
        }
        name = found->second.name;  // the first spelling stays
    }
    if (!pending.MoveTo(folder + "/" + name, state_->TemporaryName(folder), error)) return false;
    listing[key] = Known{name, Kind::kFile};
    return true;
}

void OutputFolder::Remove(const std::string& path) {
    std::string folder, key, name;
    if (!state_->FindFile(path, folder, key, name)) return;
    Listing& listing = state_->ListingOf(folder);
    const auto found = listing.find(key);
    if (found == listing.end() || found->second.kind == Kind::kFolder) return;
    if (unlink((folder + "/" + found->second.name).c_str()) == 0) listing.erase(found);
}

std::string OutputFolder::Shown(const std::string& path) const {
    std::string shown = state_->root;
    for (const std::string& part : PartsOf(path)) shown += "/" + ::Shown(part);
    return shown;
}
