#include "extract/DecompressorCommands.h"

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::string GzipParameters(const std::string& folder, const std::string& name) {
    return "-dfq " + Quoted(folder + name);
}

std::string WinZipParameters(const std::string& folder, const std::string& name) {
    return "-min -e -o " + Quoted(folder + name) + " " + Quoted(folder);
}
