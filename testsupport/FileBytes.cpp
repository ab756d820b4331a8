#include "testsupport/FileBytes.h"

#include <fstream>
#include <iterator>

namespace fixture {

std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileBytes(const std::string& path) {
    return FileBytes(path).value_or("");
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed here, so that a write the system refuses only at the end shows too.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace fixture
