// The four commands, each a function of its options that returns the exit code.
#pragma once

#include <string>
#include <vector>

// Exit codes.
constexpr int kExitDone = 0;
constexpr int kExitEntriesFailed = 1;  // each failed entry reported on standard error
constexpr int kExitUsage = 2;          // a usage error, or no archive that can be read
constexpr int kExitDamagedIndex = 3;   // the entries before the damage were handled
// kInterruptedExit (130, Interrupt.h): Ctrl-C, after cleaning up.

struct Selection {
    std::vector<std::string> types;
    std::vector<std::string> names;
};

struct ListOptions {
    std::string archive;
    bool json = false;
    Selection selection;
};

struct ExtractOptions {
    std::string archive;
    std::string folder = ".";
    Selection selection;
    bool flat = false;
    bool noExtensions = false;
    bool noGunzip = false;
    bool overwrite = false;
    bool quiet = false;
    bool verbose = false;
};

struct TestOptions {
    std::string archive;
    bool quiet = false;
    bool verbose = false;
};

int ListArchive(const ListOptions& options);
int ExtractArchive(const ExtractOptions& options);
int TestArchive(const TestOptions& options);
int DescribeArchive(const std::string& archive);
