// Archives and folder listings for the command line's tests.
#pragma once

#include <zlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "ArchiveWriter.h"

namespace cli {

// One gzip member, made with zlib directly, apart from the code under test.
inline std::string Gzip(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Every file and folder below root: relative path ("/" between parts, a
// folder ending in "/") and, for a file, its bytes.
inline std::map<std::string, std::string> TreeOf(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string relative = std::filesystem::relative(e.path(), root).generic_string();
        if (e.is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = fixture::ReadFileBytes(e.path().string());
    }
    return tree;
}

// The files that an interrupted or failed write could leave under a temporary name.
inline int TemporaryFiles(const std::string& root) {
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".tmp") ++count;
    return count;
}

}  // namespace cli
