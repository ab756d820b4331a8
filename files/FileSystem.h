// The file-system questions and changes beyond reading and writing: existence
// tests, folder creation, erasing a file. One backend for Win32, one for POSIX.
// None of them raises: each answers true or false, and a caller that must
// know why asks the system itself (the command line's output folder does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Paths are Windows paths where the window's rules made them, joined with
// "\". The POSIX backend turns every "\" into "/" before it asks the system
// (NativePath): it serves the host build of the window's rules and their
// tests. The command line, whose paths are the system's own, asks the
// Native* calls below.
std::string NativePath(const std::string& path);

// True only for a file; a folder of that name does not count.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder together with all its missing parents; true when it
// exists afterwards. False with the system's code for why (errno,
// GetLastError) where it cannot be made.
bool ForceFolders(const std::string& path);
bool EraseFile(const std::string& path);

// FolderExists and ForceFolders for a path as the system names it, as the
// command line is given one: on Linux a "\" is a character of a name there.
bool NativeFolderExists(const std::string& path);
bool ForceNativeFolders(const std::string& path);

// Whether two paths, as the system names them (no "\\" turned into "/"),
// name one file: the same path, a link to it, another hard link. False when
// either is missing.
bool IsSameFile(const std::string& a, const std::string& b);

// What tells one state of a file's content from another: its size, the time
// of its last write, and the time of its last change of any kind (its
// content, a replacement under its name, its times set by a program). No
// program sets the last: a tool that restores the write time it unpacked
// still shows as a change.
struct FileStamp {
    int64_t size = 0;
    int64_t lastWrite = 0;
    int64_t lastChange = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at path; none for a folder or a name that is free.
std::optional<FileStamp> FileStampOf(const std::string& path);
