// The commands, each a function of its options that returns the exit
// code, or raises CommandFailure (CommandFailure.h says how each failure ends).
#pragma once

#include <string>
#include <vector>

#include "cli/CommandFailure.h"
#include "extract/EntryNaming.h"

// The naming options extract writes a tree by and pack reads one by, as
// the window's check boxes off: --flat, --no-extensions, --no-gunzip.
struct NamingFlags {
    bool flat = false;
    bool noExtensions = false;
    bool noGunzip = false;

    NamingOptions Naming() const { return {!flat, !noExtensions, !noGunzip}; }
};

// Which entries a command takes (--type, --name; EntryFilter.h).
struct EntrySelection {
    std::vector<std::string> types;
    std::vector<std::string> names;
};

struct ListOptions {
    std::string archive;
    bool json = false;
    bool tsv = false;  // tab-separated fields instead of the window's rows
    bool all = false;  // the records passed over too, and in JSON every field
    EntrySelection selection;
};

struct ExtractOptions {
    std::string archive;
    std::string folder = ".";
    EntrySelection selection;
    NamingFlags naming;
    bool overwrite = false;
    bool quiet = false;
    bool verbose = false;
    unsigned threads = 0;  // 0: one per core
};

struct CatOptions {
    std::string archive;
    std::vector<std::string> names;  // whole entry names, written in the order given
    EntrySelection selection;        // then the entries these take, in archive order
    bool noGunzip = false;
    bool force = false;  // write to a terminal too
};

struct TestOptions {
    std::string archive;
    bool quiet = false;
    bool verbose = false;
    unsigned threads = 0;  // 0: one per core
};

struct PackOptions {
    std::string archive;  // the base the tree was extracted from
    std::string folder;   // the tree
    std::string output;   // the new archive
    NamingFlags naming;   // those the tree was extracted with
    bool add = false;     // files no entry names become new entries
    bool quiet = false;
    bool verbose = false;
    unsigned threads = 0;  // 0: one per core
};

struct DiffOptions {
    std::string first, second;
    bool json = false;
    EntrySelection selection;
};

struct InfoOptions {
    std::string archive;
    bool json = false;
};

int ListArchive(const ListOptions& options);
int ExtractArchive(const ExtractOptions& options);
int CatEntries(const CatOptions& options);
int TestArchive(const TestOptions& options);
int DescribeArchive(const InfoOptions& options);
int PackArchive(const PackOptions& options);
int DiffArchives(const DiffOptions& options);
