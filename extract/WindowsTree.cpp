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
    // their upper case is A to Z. Worked out in one pass, without parts.
    const bool ascii = std::all_of(relativePath.begin(), relativePath.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        key += PathKeyOfParts(SystemParts(std::string(relativePath)));
        return;
    }
    const size_t start = key.size();  // what key held before this path's
    key.reserve(start + relativePath.size() + 1);
    size_t lastPart = start;  // where the last part's key begins
    bool inPart = false;
    for (const char c : relativePath) {
        if (IsPathSeparator(c)) {
            if (inPart) key += '/';
            inPart = false;
            continue;
        }
        if (!inPart) lastPart = key.size();
        inPart = true;
        key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    if (inPart) {
        // The file's name without the dots and spaces Windows drops.
        while (key.size() > lastPart && (key.back() == '.' || key.back() == ' ')) key.pop_back();
        key += '/';
    } else if (key.size() > start) {
        // A path ending in a separator: its last part is the one before it.
        key.pop_back();
        size_t end = key.size();
        while (end > start && key[end - 1] != '/') --end;
        while (key.size() > end && (key.back() == '.' || key.back() == ' ')) key.pop_back();
        key += '/';
    }
}

const TreeFolder* WindowsTree::FindFolder(const std::string& keyPath) const {
    const auto found = folders_.find(keyPath);
    return found == folders_.end() ? nullptr : &found->second;
}
