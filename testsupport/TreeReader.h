// What a folder holds, read through the file system apart from the code that
// wrote it: every file with its bytes, the files' names, or just how many
// there are while a run is still writing. Paths are relative to the folder,
// with "/" between parts on every system, so that expectations read the same
// on Linux and under Wine.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fixture {

// Every file and folder below root: its relative path (a folder's ending in
// "/") and, for a file, its bytes. Throws std::runtime_error if a file found
// cannot be read.
std::map<std::string, std::string> TreeOf(const std::string& root);

// The relative paths of the files below root (folders left out), sorted.
std::vector<std::string> FilesBelow(const std::string& root);

// How many files are below root now, while a run may still be adding and
// removing them: none for a folder that is not there, and a file or folder
// that goes during the walk ends it without an error.
size_t CountFilesBelow(const std::string& root);

// The names directly in folder, files and folders alike, sorted: a scratch
// file left behind shows up here.
std::vector<std::string> FileNamesIn(const std::string& folder);

}  // namespace fixture
