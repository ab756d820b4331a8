// The file-system questions and changes beyond reading and writing: existence
// tests, folder creation, erasing a file. One backend for Win32, one for POSIX.
#pragma once

#include <string>

// Paths are Windows paths: the naming rules join folders with "\". The POSIX
// backend, which serves the host build of the window's rules and its tests,
// turns every "\" into "/" before it asks the system (NativePath).
std::string NativePath(const std::string& path);

// True only for a file; a folder of that name does not count.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder together with all its missing parents; true when it
// exists afterwards. False with the system's code for why (errno,
// GetLastError) where it cannot be made.
bool ForceFolders(const std::string& path);
bool EraseFile(const std::string& path);

// Whether two paths, as the system names them (no "\\" turned into "/"),
// name one file: the same path, a link to it, another hard link. False when
// either is missing.
bool IsSameFile(const std::string& a, const std::string& b);
