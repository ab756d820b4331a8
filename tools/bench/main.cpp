// The benchmark program: prints figures, passes or fails nothing.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "IndexBench.h"
#ifdef _WIN32
#include "WindowBench.h"
#endif
#include "Version.h"

int Run(bool extraction);

// --no-extraction leaves out the extraction figures, the slowest part.
int main(int argc, char** argv) {
    try {
#ifdef _WIN32
        // h4rx_bench window-run ARCHIVE FOLDER: the window's part of the command line's benchmark.
        if (argc == 4 && std::string(argv[1]) == "window-run")
            return BenchWindowRun(argv[2], argv[3]);
#endif
        const bool extraction = !(argc > 1 && std::string(argv[1]) == "--no-extraction");
        return Run(extraction);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}

int Run([[maybe_unused]] bool extraction) {
    const std::string folder = (std::filesystem::temp_directory_path() / "").string();
    std::printf("h4rx %s benchmark (%s)\n", H4RX_VERSION,
#ifdef _WIN32
                sizeof(void*) == 8 ? "win64 under Wine" : "win32"
#else
                "host"
#endif
    );
    BenchIndexWalk(folder);
#ifdef _WIN32
    BenchWindow(folder, extraction);
#endif
    return 0;
}
