// The files of a folder tree as Windows tells them apart: each file by the
// key of its path below the folder (WindowsTree), for finding the file an
// extraction wrote for an entry, and for telling which files no entry names.
// Links are never followed, into folders or to files.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct TreeFile {
    std::string path;                // as the system names it: the folder, then the parts
    std::vector<std::string> parts;  // below the folder, spelled as on disk
    std::string shown;               // the parts joined with "/", for messages
};

struct FileTree {
    // By path key, in no order. Where several files' paths have one key
    // (names told apart only by letter case, on Linux), the first in byte order.
    std::unordered_map<std::string, TreeFile> files;
    // The other files of such a key, and what is neither a file nor a folder.
    std::vector<TreeFile> shadowed;
    std::vector<TreeFile> others;
};

// Reads the tree below root. Raises IoError when a folder cannot be listed.
FileTree ReadFileTree(const std::string& root);
