// The ".gz" name rule: a compressed file is named as its content followed by
// ".gz", and its content is named by the compressed file's name less those
// three characters. The window's run appends it, the decompressors take it
// off, and the command line writes the name that is left.
#pragma once

#include <optional>
#include <string>

std::string GzNameOf(const std::string& plainName);

// The path less its ".gz" (in any case, as Windows names are), or nothing
// when the file's name does not end in ".gz" or has nothing before it.
std::optional<std::string> PlainNameOf(const std::string& gzPath);

// The part of a path after its last folder separator ("\" or "/").
std::string FileNameOf(const std::string& path);
