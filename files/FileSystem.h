// The file-system questions and changes beyond reading and writing: existence
// tests, folder creation, erasing a file. One backend for Win32, one for POSIX.
// None of them raises: each answers true or false, and a caller that must
// know why asks the system itself (the command line's output folder does).
#pragma once

#include <string>

// Paths are Windows paths where the window's rules made them, joined with
// "\". The POSIX backend turns every "\" into "/" before it asks the system
// (NativePath): it serves the host build of the window's rules and their
// tests. The command line on Linux asks it only whether its output folder
// exists, and to make it.
std::string NativePath(const std::string& path);

// True only for a file; a folder of that name does not count.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder together with all its missing parents; true when it exists afterwards.
bool ForceFolders(const std::string& path);
bool EraseFile(const std::string& path);
