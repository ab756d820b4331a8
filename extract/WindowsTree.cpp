#include "extract/WindowsTree.h"

#include <algorithm>
#include <array>

#include "text/SystemNames.h"
#include "text/WindowsNames.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// What of a hash is kept beside a name's place in the table, in its upper
// half: the hash's upper half where it has 64 bits, else all of it.
uint64_t TagOf(size_t hash) {
    const uint64_t wide = hash;
    return (sizeof(size_t) > 4 ? wide >> 32 : wide) << 32;
}

// What AppendPathKey makes of a byte where it stands in a name: its upper
// case for ASCII, and whether it is a separator or above 127 (which the
// byte's upper case does not tell).
struct KeyByte {
    unsigned char upper;
    unsigned char kind;  // 0: a byte of a name
};
constexpr std::array<KeyByte, 256> kKeyBytes = [] {
    std::array<KeyByte, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes[c].upper = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        bytes[c].kind = c >= 0x80 || c == '\\' || c == '/' ? 1 : 0;
    }
    return bytes;
}();

}  // namespace

size_t TreeFolder::IndexOf(std::string_view key, size_t hash) const {
    if (slots_.empty()) return std::string::npos;
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = TagOf(hash);
    const TreeNames& names = Names();
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const uint64_t slot = slots_[at];
        if (slot == 0) return std::string::npos;
        if ((slot & ~uint64_t{0xFFFFFFFF}) != tag) continue;
        const size_t index = static_cast<size_t>(slot & 0xFFFFFFFF) - 1;
        const TreeNamed& named = names[index];
        if (!named.erased && named.key == key) return index;
    }
}

void TreeFolder::Place(size_t index, size_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = TagOf(hash) | static_cast<uint64_t>(index + 1);
}

const TreeName& TreeFolder::Insert(std::string_view key, TreeName name, size_t hash) {
    TreeNames& names = Names();
    // At most half the table in use, erased names counted: a look for a
    // name that is not there ends at the first free place, near by.
    if ((placed_ + 1) * 2 > slots_.size()) {
        std::vector<uint64_t> old(std::max<size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        for (const uint64_t slot : old) {
            if (slot == 0) continue;
            const size_t index = static_cast<size_t>(slot & 0xFFFFFFFF) - 1;
            Place(index, names[index].hash);
        }
    }
    names.push_back({std::string(key), std::move(name), hash, false});
    Place(names.size() - 1, hash);
    ++placed_;
    return names.back().name;
}

const TreeName* TreeFolder::Find(std::string_view key) const {
    const size_t index = IndexOf(key, HashOf(key));
    return index == std::string::npos ? nullptr : &Names()[index].name;
}

const TreeName& TreeFolder::Add(std::string_view key, TreeName name) {
    const size_t hash = HashOf(key);
    const size_t index = IndexOf(key, hash);
    if (index != std::string::npos) return Names()[index].name;
    return Insert(key, std::move(name), hash);
}

const TreeName& TreeFolder::PutFile(std::string_view key, const std::string& spelling) {
    const size_t hash = HashOf(key);
    const size_t index = IndexOf(key, hash);
    if (index == std::string::npos) return Insert(key, {spelling, ItemKind::File}, hash);
    TreeName& name = Names()[index].name;
    name.kind = ItemKind::File;
    return name;
}

void TreeFolder::Erase(std::string_view key) {
    // The name stays in the table, no longer found: erasing is rare.
    const size_t index = IndexOf(key, HashOf(key));
    if (index != std::string::npos) Names()[index].erased = true;
}

std::string WindowsTree::KeyOf(const std::string& systemName) {
#ifdef _WIN32
    // Upper case as the system's code page has it, which is how Windows
    // compares the names of the files it makes.
    std::string key = systemName;
    if (!key.empty()) CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
    return key;
#else
    return NameKey(systemName);
#endif
}

std::string WindowsTree::SystemName(const std::string& name) const {
    return SystemNameOf(name, page_);
}

std::vector<std::string> WindowsTree::SystemParts(const std::string& relativePath) const {
    std::vector<std::string> parts = PathParts(relativePath);
    if (!parts.empty()) parts.back() = WithoutTrailingDotsAndSpaces(parts.back());
    for (std::string& part : parts) part = SystemName(part);
    return parts;
}

std::string WindowsTree::PathKeyOfParts(const std::vector<std::string>& systemParts) {
    std::string key;
    for (const std::string& part : systemParts) key += KeyOf(part) + "/";
    return key;
}

std::string WindowsTree::PathKey(const std::string& relativePath) const {
    std::string key;
    AppendPathKey(relativePath, key);
    return key;
}

void WindowsTree::AppendPathKey(std::string_view relativePath, std::string& key) const {
    // Most names are ASCII: every code page spells them as they are, and
    // their upper case is A to Z. Worked out into room made at once: each
    // part adds at most its "/".
    const size_t start = key.size();  // what key held before this path's
    key.resize(start + relativePath.size() + 1);
    char* const begin = key.data() + start;
    // Most paths asked are a file's name alone: one pass of a table does
    // them, and tells whether the path is one.
    unsigned char seen = 0;
    for (size_t i = 0; i < relativePath.size(); ++i) {
        const auto c = static_cast<unsigned char>(relativePath[i]);
        seen |= kKeyBytes[c].kind;
        begin[i] = static_cast<char>(kKeyBytes[c].upper);
    }
    if (seen == 0) {
        if (relativePath.empty()) {
            key.resize(start);
            return;
        }
        // The file's name without the dots and spaces Windows drops.
        char* out = begin + relativePath.size();
        while (out != begin && (out[-1] == '.' || out[-1] == ' ')) --out;
        *out++ = '/';
        key.resize(static_cast<size_t>(out - key.data()));
        return;
    }
    // Parts, or bytes above 127: one part at a time.
    char* out = begin;
    char* lastPart = begin;  // where the last part's key begins
    bool inPart = false;
    for (const char c : relativePath) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            key.resize(start);
            key += PathKeyOfParts(SystemParts(std::string(relativePath)));
            return;
        }
        if (IsPathSeparator(c)) {
            if (inPart) *out++ = '/';
            inPart = false;
            continue;
        }
        if (!inPart) lastPart = out;
        inPart = true;
        *out++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    if (!inPart && out != begin) {
        // A path ending in a separator: its last part is the one before it.
        --out;
        lastPart = out;
        while (lastPart != begin && lastPart[-1] != '/') --lastPart;
    }
    if (out != begin) {
        // The file's name without the dots and spaces Windows drops.
        while (out != lastPart && (out[-1] == '.' || out[-1] == ' ')) --out;
        *out++ = '/';
    }
    key.resize(static_cast<size_t>(out - key.data()));
}

const TreeFolder* WindowsTree::FindFolder(const std::string& keyPath) const {
    const auto found = folders_.find(keyPath);
    return found == folders_.end() ? nullptr : &found->second;
}
