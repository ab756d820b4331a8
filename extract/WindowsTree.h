// The tree Windows makes of files and folders below a folder, as a value any
// face or command can hold: which names are one name, and which spelling a
// name keeps. Windows compares the names of a folder without regard to letter
// case (upper case as it has it for the names' code page) and drops the dots
// and spaces that end a file's name; a name written again in another case
// keeps the spelling it was first written in. The command line on Linux, a
// system that tells such names apart, writes the tree Windows would make by
// asking this value first; pack finds an entry's file in an extracted tree by it.
//
// Paths given to it are relative, their parts entry-name pieces in the names'
// code page, separated by "\" or "/". Names it hands back are spelled as this
// system spells them (SystemNames.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/FolderItems.h"
#include "text/CodePage.h"

// A name in a folder, spelled as it stands there.
struct TreeName {
    std::string spelling;
    ItemKind kind = ItemKind::Other;
};

// A name of a folder as a tree keeps it.
struct TreeNamed {
    std::string key;
    TreeName name;
    size_t hash = 0;
    bool erased = false;
};
// Where a tree's folders keep their names: all of them in one row, in the
// order they were added. A run adds a name to one folder after another, and
// each new name lands next to the last, where the caches still have it.
using TreeNames = std::vector<TreeNamed>;

// One folder's names by their keys (WindowsTree::KeyOf).
class TreeFolder {
public:
    // A folder that keeps its names itself, or in a tree's row.
    TreeFolder() = default;
    explicit TreeFolder(TreeNames& names) : shared_(&names) {}
    TreeFolder(const TreeFolder&) = delete;
    TreeFolder& operator=(const TreeFolder&) = delete;

    // The name of that key, or null; valid until the next name is added
    // (to any folder of its tree).
    const TreeName* Find(std::string_view key) const;
    // Adds the name under its key unless a name of that key is there: the
    // first spelling wins. Returns the name that stands.
    const TreeName& Add(std::string_view key, TreeName name);
    // A file is there now under key: written over a file or something else
    // of that key, it keeps the spelling that stood there.
    const TreeName& PutFile(std::string_view key, const std::string& spelling);
    void Erase(std::string_view key);

private:
    static size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    TreeNames& Names() { return shared_ ? *shared_ : own_; }
    const TreeNames& Names() const { return shared_ ? *shared_ : own_; }
    // Where the live name of that key stands in Names(), or npos.
    size_t IndexOf(std::string_view key, size_t hash) const;
    const TreeName& Insert(std::string_view key, TreeName name, size_t hash);
    void Place(size_t index, size_t hash);

    TreeNames own_;
    TreeNames* shared_ = nullptr;
    // The places of this folder's names in Names() (plus one; zero is
    // free), open-addressed by their hashes, each beside the hash's upper
    // half: a name looked for and not there, as most are when a run writes
    // a new tree, costs a look at one line of this table and at no name. A
    // run asks this of every entry after the system made a file, when
    // little of it is in the caches.
    std::vector<uint64_t> slots_;
    size_t placed_ = 0;  // names in slots_, erased ones too
};

class WindowsTree {
public:
    explicit WindowsTree(CodePage page = CodePage()) : page_(std::move(page)) {}

    // The key two names of a folder compare equal by, for a name spelled as
    // this system spells it.
    static std::string KeyOf(const std::string& systemName);
    // A name (an entry name's piece) spelled as this system spells it.
    std::string SystemName(const std::string& name) const;
    // The named parts of a relative path, spelled as this system spells
    // them: a doubled separator collapses, the last part (the file's name)
    // loses the dots and spaces that end it.
    std::vector<std::string> SystemParts(const std::string& relativePath) const;
    // The identity of a relative path in the tree: two paths with one key
    // name one file. Each part's key followed by "/".
    std::string PathKey(const std::string& relativePath) const;
    // The same key appended to key, which may already hold the key of the
    // folder the path lies in: a name's key is made without a string of its own.
    void AppendPathKey(std::string_view relativePath, std::string& key) const;
    // The same for parts spelled as this system spells them.
    static std::string PathKeyOfParts(const std::vector<std::string>& systemParts);

    // The folder whose path has this key ("" for the tree's own folder);
    // an empty one the first time it is asked for.
    TreeFolder& FolderAt(const std::string& keyPath) {
        return folders_.try_emplace(keyPath, *names_).first->second;
    }
    const TreeFolder* FindFolder(const std::string& keyPath) const;

private:
    CodePage page_;
    std::unique_ptr<TreeNames> names_ = std::make_unique<TreeNames>();  // the folders' names
    std::unordered_map<std::string, TreeFolder> folders_;
};
