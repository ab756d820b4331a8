// An archive of odd and hostile entry names, for comparing what the window's
// run and the command line make of them: names that differ only in case,
// empty parts, one part, separators inside a part, names that would climb out
// of the folder or name a device, characters Windows refuses, ANSI letters,
// data that is not gzip, a gzip member with bytes after it, short headers.
#pragma once

#include <string>

namespace demo {

std::string OddNamesArchive();

}  // namespace demo
