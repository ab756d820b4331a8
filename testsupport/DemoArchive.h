// The demo archive: a few hundred entries of the game's resource types, built
// the same way on every run, with the bytes that extracting each one yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Entry {
    std::string name;     // the dotted entry name
    std::string stored;   // the entry's bytes in the archive
    std::string content;  // what extracting and decompressing the entry gives back
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    bool listed = true;    // false for the records the index walk passes over
    size_t recordEnd = 0;  // where its index record ends in the file: a file cut
                           // before it lists none of the entries from this one on
};

struct Archive {
    std::vector<Entry> entries;  // in record order, passed-over records included
    std::string bytes;           // the whole .h4r file
};

// The same archive on every call.
Archive BuildDemoArchive();

// The entry list's rows the archive should give, in list order: size and
// offset with comma groups, each right-aligned in 14 characters, then the name.
std::vector<std::string> ExpectedRows(const Archive& archive);

}  // namespace demo
