// Whether an output path built from an entry's name stays inside the folder
// that the user chose, so that a hostile archive cannot write elsewhere. Both
// faces refuse what this rule refuses, and report it.
#pragma once

#include <string>
#include <string_view>

// True when relativePath, joined to a folder, names a plain file strictly
// below it: every component ("\" and "/" both separate, as on Windows) is a
// name that Windows takes as written. Empty components between separators
// are harmless: Windows reads "D\a\\b" as "D\a\b", so an entry name with an
// empty piece still lands below the folder. Refused: an empty file name (the
// path would be the folder itself), a leading empty component unless the
// join collapses it (see LeadingSeparatorCollapses), "." and "..", anything
// holding ":" (a drive or an alternate data stream), names ending in "." or
// " " (Windows strips those, so they alias another name), device names
// (WindowsNames.h), and a NUL byte: Windows' calls end a name there, so the
// window would write a shorter name than the entry's, and Linux takes none.
bool IsSafeBelow(std::string_view relativePath, bool leadingSeparatorCollapses);

// The longest paths Windows makes through its ANSI calls: a file's whole path
// at most 259 characters (MAX_PATH less its terminator), a folder's at most
// 247 (a folder keeps room for an 8.3 name). The window cannot write beyond
// them, so the command line keeps to them too, and both make one tree.
constexpr size_t kLongestFilePath = 259;
constexpr size_t kLongestFolderPath = 247;

// Whether the file at folder + relativePath, and every folder made for it
// below folder, stays within those limits. folder is the Windows path the
// relative path is joined to, ending in a separator.
bool FitsWindowsPaths(const std::string& folder, const std::string& relativePath);

// A separator right after the folder doubles the one it ends in, which
// Windows collapses; after a folder that does not end in one, or holds
// nothing else, it starts a root of its own ("\" + "\x" is the network root
// "\\x", "D:" + "\x" a drive's root).
bool LeadingSeparatorCollapses(const std::string& folder);

// The window's join: targetFolder begins with destinationFolder, and what
// follows it, with targetName, is safe below it. destinationFolder itself is
// not examined.
bool IsInsideFolder(const std::string& destinationFolder, const std::string& targetFolder,
                    const std::string& targetName);

// An entry name holding a NUL byte is refused whatever target it gives, even
// where the byte sits in a piece the extension replaces: Windows' calls end a
// name there, so the window would take a shorter name for the entry's.
bool HoldsNulByte(const std::string& entryName);
