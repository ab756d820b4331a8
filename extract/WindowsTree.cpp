#include "extract/WindowsTree.h"

#include <algorithm>

#include "text/SystemNames.h"
#include "text/WindowsNames.h"

#ifdef _WIN32
#include <windows.h>
#endif

const TreeName* TreeFolder::Find(const std::string& key) const {
    const auto found = names_.find(key);
    return found == names_.end() ? nullptr : &found->second;
}

const TreeName& TreeFolder::Add(const std::string& key, TreeName name) {
    return names_.emplace(key, std::move(name)).first->second;
}

const TreeName& TreeFolder::PutFile(const std::string& key, const std::string& spelling) {
    TreeName& name = names_.emplace(key, TreeName{spelling, ItemKind::File}).first->second;
    name.kind = ItemKind::File;
    return name;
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
    // their upper case is A to Z. Worked out in one pass, without parts,
    // into room made at once: each part adds at most its "/".
    const size_t start = key.size();  // what key held before this path's
    key.resize(start + relativePath.size() + 1);
    char* const begin = key.data() + start;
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
