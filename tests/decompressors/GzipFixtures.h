// gzip data made with zlib directly, apart from the code under test, and the
// sample contents and folder listings the decompressor tests compare.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gzip/GzipFile.h"

namespace decompressors {

// One complete gzip member holding data.
inline std::string GzipMember(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        ADD_FAILURE() << "deflateInit2 failed";
        return {};
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) ADD_FAILURE() << "deflate did not finish";
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Runs of text mixed with noise, so that the stream has many deflate blocks
// and decompresses to more than one output chunk.
inline std::string SampleContent(size_t size) {
    std::string s;
    s.reserve(size);
    uint32_t state = 12345;
    while (s.size() < size) {
        state = state * 1103515245 + 12345;
        if (state & 0x10000)
            s += "sound.music.theme.h4d ";
        else
            s += static_cast<char>(state >> 24);
    }
    s.resize(size);
    return s;
}

// The names in a folder, sorted; a scratch file left behind shows up here.
inline std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline DWORD ExitCodeOf(GzipOutcome outcome) {
    return static_cast<DWORD>(outcome);
}

}  // namespace decompressors
