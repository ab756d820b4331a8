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
// The run's own thread asks about the tree and changes it (MakeFolders,
// Locate, Wrote, Removed): it decides in archive order, and where a decision
// depends on a file still being written it waits for that file first. The
// workers that write the files only create, name and remove them where the
// run's thread located them (Create, Commit, Remove): no lookup of theirs
// waits for the run's thread or for one another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/PendingFile.h"
#include "text/CodePage.h"

#ifndef _WIN32
class TreeFolder;
#endif

class OutputFolder {
#ifndef _WIN32
    struct Folder;  // a folder below the root, as the run found or made it
#endif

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

    // Where a path leads, as the run's thread finds it: its folder, the
    // name it has or gets there, and what stands there now. A spot whose
    // folder is missing, or whose name Windows refuses, is still a spot:
    // creating or naming a file there fails with the reason.
    struct Spot {
        std::string path;       // the relative path located
        bool isFile = false;    // a file (or a link, which is never followed) stands there
        bool isFolder = false;  // a folder does
#ifndef _WIN32
        int error = 0;  // errno where the path leads nowhere
        Folder* folder = nullptr;
        TreeFolder* listing = nullptr;
        std::string nameKey;  // the name's key in its folder
        std::string name;     // spelled as it stands there, or as it will
#endif
    };
    // Locates a new spot's path (which stays as it is), filling in the rest.
    void Locate(Spot& spot);
    // Whether a file (or a link) stands where the path leads, as Locate
    // finds it, without a spot of its own: the existence rule asks it of a
    // second name of most entries.
    bool IsFile(std::string_view path);
    // A new, empty file in the spot's folder, named once committed.
    std::unique_ptr<PendingFile> Create(const Spot& spot);
    // Puts the finished file in place at the spot; a file already there (in
    // any letter case) is replaced and keeps its spelling. On failure the
    // pending file is removed. With shownAs, the path the file now has,
    // spelled as it stands on disk, as the user's system shows it.
    void Commit(std::unique_ptr<PendingFile> file, const Spot& spot,
                std::string* shownAs = nullptr) const;
    // Removes the file at the spot, if one was there; true when it went.
    bool Remove(const Spot& spot) const;
    // What a worker did at a spot, told by the run's thread once it is done,
    // before any decision that may depend on it.
    void Wrote(const Spot& spot);
    void Removed(const Spot& spot);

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
    // The same key appended to key (which may hold a folder's key already).
    void AppendPathKey(std::string_view path, std::string& key) const;

    // The path as the user's system shows it (the folder as given, then the parts).
    std::string DisplayPath(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
