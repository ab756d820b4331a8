// The few operating-system file calls that the file slots, the archive reader
// and the partial outputs read and write files through. One backend for
// Win32, one for POSIX. Paths are the system's own. Each call returns 0 on
// success or the system's error code. Most callers turn a failure into an
// IoError at once; the slots' creates and writes hand the code back, and the
// copy of one entry acts on it (a taken name, a missing folder).
#pragma once

#include <cstdint>
#include <string>

using OsHandle = intptr_t;

// Opens an existing file for reading; other programs may still read and write it.
int32_t OsOpenForReading(const std::string& path, OsHandle& handle);
// Creates the file anew (an existing one is emptied), open for reading and writing.
int32_t OsCreateForWriting(const std::string& path, OsHandle& handle);
// Creates the file only where the name is free, open for reading and writing.
int32_t OsCreateNew(const std::string& path, OsHandle& handle);
// Whether OsCreateNew failed because something already has that name.
bool IsNameTakenCode(int32_t code);
// Whether a create failed because a folder on the file's path is missing.
bool IsMissingFolderCode(int32_t code);
// Whether a create failed because the place takes no new file at all: no
// permission to write there, a read-only or full file system, a quota used up.
bool IsRefusedPlaceCode(int32_t code);
int32_t OsSeek(OsHandle handle, int64_t position);
// Reads until count bytes or the end of the file; got says how many arrived.
int32_t OsRead(OsHandle handle, void* into, uint32_t count, uint32_t& got);
// The same at a position, leaving the handle's own position to no one:
// several threads may read one handle at once.
int32_t OsReadAt(OsHandle handle, int64_t position, void* into, uint32_t count, uint32_t& got);
int32_t OsWrite(OsHandle handle, const void* from, uint32_t count);
int32_t OsSize(OsHandle handle, int64_t& size);
// 0 for a file that can be read at any position (a disk file); for a pipe, a
// socket or a terminal the system's code for a position it cannot seek to.
int32_t OsCheckReadsAnywhere(OsHandle handle);
int32_t OsClose(OsHandle handle);
int32_t OsErase(const std::string& path);
// The system's own text for an error code.
std::string OsErrorText(int32_t code);
