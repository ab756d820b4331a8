// make_demo: lays out a demo game folder, <folder>\Data\demo.h4r beside an
// empty Heroes4.exe, and optionally the entry list's expected rows, one a line.
// With --odd-names it writes the archive of odd and hostile names instead.
#include <cstdio>
#include <filesystem>
#include <string>

#include "testsupport/DemoArchive.h"
#include "testsupport/FileBytes.h"
#include "testsupport/OddNames.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (fixture::WriteFileBytes(path.string(), bytes)) return true;
    std::fprintf(stderr, "make_demo: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--odd-names")
        return WriteFile(argv[2], demo::OddNamesArchive()) ? 0 : 1;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: make_demo <game folder> [expected rows file]\n"
                     "       make_demo --odd-names <archive>\n");
        return 2;
    }
    const std::filesystem::path game = argv[1];
    std::error_code error;
    std::filesystem::create_directories(game / "Data", error);
    if (error) {
        std::fprintf(stderr, "make_demo: cannot create %s: %s\n", (game / "Data").string().c_str(),
                     error.message().c_str());
        return 1;
    }
    const demo::Archive archive = demo::BuildDemoArchive();
    // The game's program is only looked up in the registry, never started.
    if (!WriteFile(game / "Heroes4.exe", "")) return 1;
    if (!WriteFile(game / "Data" / "demo.h4r", archive.bytes)) return 1;
    if (argc == 3) {
        std::string text;
        for (const std::string& row : demo::ExpectedRows(archive)) text += row + "\n";
        if (!WriteFile(argv[2], text)) return 1;
    }
    std::printf("%s: %zu bytes, %zu rows\n", (game / "Data" / "demo.h4r").string().c_str(),
                archive.bytes.size(), demo::ExpectedRows(archive).size());
    return 0;
}
