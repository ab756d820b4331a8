// The folder an extraction writes into, reached by the naming rules' paths:
// relative to the folder, parts separated by "\" (or "/"), in ANSI. Every
// output is a PendingFile in its target's folder, named once complete.
//
// The tree is the one Windows makes (extract/WindowsTree.h). On Linux that
// means: names become UTF-8 as Windows converts them from the names' code
// page; a doubled separator collapses; each part matches an existing folder
// or file without regard to case, and the spelling first written wins; names
// Windows refuses (control characters, "*?<>|\":") are refused; trailing
// dots and spaces of a file name are dropped, as Windows drops them. Symbolic links below the
// folder are never followed. Failures raise IoError.
//
// Several threads may use one folder at once. Calls for different paths do
// not disturb each other; the caller keeps calls that concern one path (its
// PathKey) in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/PendingFile.h"
#include "text/CodePage.h"

class OutputFolder {
public:
    // root: the folder as the user named it, in the system's own form;
    // page: the code page the names of the paths given are written in.
    OutputFolder(const std::string& root, const CodePage& page);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates the folder with its missing parents.
    void Prepare();
    // The path-safety rule for a relative path joined to this folder.
    bool Holds(const std::string& relativePath) const;
    // Windows' path lengths, for the path as Windows names it: on Linux the
    // folder as Wine shows it ("Z:" and the absolute path).
    bool FitsWindowsPaths(const std::string& relativePath) const;

    // Creates the folder path (a folder path ending in "\", or empty) with its
    // missing parts. Raises IoError with the system's reason, naming the
    // folder that could not be made.
    void MakeFolders(const std::string& folder);
    // True only for a file (or a link, which is never followed).
    bool FileExists(const std::string& path);
    // A new, empty file in folder, named once committed.
    std::unique_ptr<PendingFile> Create(const std::string& folder);
    // Puts the finished file in place as path; a file already there (in any
    // letter case) is replaced and keeps its spelling. On failure the pending
    // file is removed. With shownAs, the path the file now has, spelled as
    // it stands on disk, as the user's system shows it.
    void Commit(std::unique_ptr<PendingFile> file, const std::string& path,
                std::string* shownAs = nullptr);
    // Removes the file at path, if there is one.
    void Remove(const std::string& path);

    // Pending files that an ended run left (files/PendingLeftovers.h) are
    // removed from each folder the run looks into, the first time, before it
    // writes there; spare tells which names of that pattern are an entry's
    // own file (by PathKey) and stay.
    void SpareFromLeftovers(std::function<bool(const std::string& pathKey)> spare);
    struct LeftoversRemoved {
        std::string folder;  // as the user's system shows it
        int count = 0;
    };
    // The folders where leftovers went so far, and how many; each told once.
    std::vector<LeftoversRemoved> TakeLeftoversRemoved();

    // The identity of a path in this folder: two paths with one key name the
    // same file (parts compared as Windows compares names).
    std::string PathKey(const std::string& path) const;

    // The path as the user's system shows it (the folder as given, then the parts).
    std::string DisplayPath(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
