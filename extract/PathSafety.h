// Whether an output path built from an entry's name stays inside the folder
// that the user chose, so that a hostile archive cannot write elsewhere.
#pragma once

#include <string>

// True when targetFolder + targetName names a plain file below destinationFolder:
// targetFolder begins with destinationFolder, and every component after it
// ("\" and "/" both separate, as on Windows) is a name that Windows takes as
// written. Empty components between separators are harmless: Windows reads
// "D\a\\b" as "D\a\b", so an entry name with an empty piece still lands below
// the folder. Rejected: an empty file name (the path would be the folder
// itself), a leading empty component where the destination does not end in
// a separator or holds nothing else ("\" + "\x" is the network root "\\x"),
// "." and "..", anything holding ":" (a drive or an alternate data stream),
// names ending in "." or " " (Windows strips those, so they alias another
// name), and device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, the
// superscript COM and LPT, CONIN$, CONOUT$) in any case, with or without an
// extension or trailing spaces. destinationFolder itself is not examined.
bool IsInsideFolder(const std::string& destinationFolder, const std::string& targetFolder,
                    const std::string& targetName);

// One named path component: not empty, no ":", no trailing "." or " ", no device.
bool IsPlainComponent(const std::string& component);
