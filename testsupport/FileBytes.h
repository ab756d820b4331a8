// Whole files read and written as bytes, in binary: the fixtures a test lays
// down and what a run left behind, taken in and compared outside the code
// under test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fixture {

// The file's bytes; none when it cannot be opened.
std::optional<std::string> FileBytes(const std::string& path);

// The file's bytes, or "" when it cannot be opened: a test comparing a file,
// or polling until one appears, fails on a missing file as on a wrong one.
std::string ReadFileBytes(const std::string& path);

// Replaces the file with bytes; false when it cannot be written in full.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace fixture
