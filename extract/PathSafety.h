// Whether an output path built from an entry's name stays inside the folder
// that the user chose, so that a hostile archive cannot write elsewhere. Both
// faces refuse what this rule refuses, and report it.
#pragma once

#include <string>

// True when relativePath, joined to a folder, names a plain file strictly
// below it: every component ("\" and "/" both separate, as on Windows) is a
// name that Windows takes as written. Empty components between separators
// are harmless: Windows reads "D\a\\b" as "D\a\b", so an entry name with an
// empty piece still lands below the folder. Refused: an empty file name (the
// path would be the folder itself), a leading empty component unless the
// join collapses it (see LeadingSeparatorCollapses), "." and "..", anything
// holding ":" (a drive or an alternate data stream), names ending in "." or
// " " (Windows strips those, so they alias another name), and device names
// (WindowsNames.h).
bool IsSafeBelow(const std::string& relativePath, bool leadingSeparatorCollapses);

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

// One named path component: not empty, no ":", no trailing "." or " ", no device.
bool IsPlainComponent(const std::string& component);
