// The parameter texts with which the two decompressors are started, for one
// compressed file: folder ends in "\", name ends in ".gz".
#pragma once

#include <string>

constexpr char kGzipProgramName[] = "gzip_win.exe";

// -dfq "<folder><name>": decompress in place, replacing the .gz file.
std::string GzipParameters(const std::string& folder, const std::string& name);
// -min -e -o "<folder><name>" "<folder>": extract into the folder; the .gz stays.
std::string WinZipParameters(const std::string& folder, const std::string& name);
