// The four commands, each a function of its options that returns the exit
// code, or raises CommandFailure (CommandFailure.h says how each failure ends).
#pragma once

#include <string>
#include <vector>

#include "cli/CommandFailure.h"

// Which entries a command takes (--type, --name; EntryFilter.h).
struct EntrySelection {
    std::vector<std::string> types;
    std::vector<std::string> names;
};

struct ListOptions {
    std::string archive;
    bool json = false;
    EntrySelection selection;
};

struct ExtractOptions {
    std::string archive;
    std::string folder = ".";
    EntrySelection selection;
    bool flat = false;
    bool noExtensions = false;
    bool noGunzip = false;
    bool overwrite = false;
    bool quiet = false;
    bool verbose = false;
    unsigned threads = 0;  // 0: one per core
};

struct TestOptions {
    std::string archive;
    bool quiet = false;
    bool verbose = false;
    unsigned threads = 0;  // 0: one per core
};

int ListArchive(const ListOptions& options);
int ExtractArchive(const ExtractOptions& options);
int TestArchive(const TestOptions& options);
int DescribeArchive(const std::string& archive);
