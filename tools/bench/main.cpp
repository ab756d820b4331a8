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

int Run();

int main(int argc, char** argv) {
    try {
#ifdef _WIN32
        // h4rx_bench window-run ARCHIVE FOLDER: the window's part of the command line's benchmark.
        if (argc == 4 && std::string(argv[1]) == "window-run")
            return BenchWindowRun(argv[2], argv[3]);
#else
        (void)argc;
        (void)argv;
#endif
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}

int Run() {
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
    BenchWindow(folder);
#endif
    return 0;
}
