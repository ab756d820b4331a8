// The files around a scenario's h4rx, seen from outside the program: a
// folder of the scenario's own holding a copy of the program, fresh folders
// for what it extracts, and what a run left in them.
#pragma once

#include <map>
#include <string>

namespace workspace {

// Paths compare as Windows compares names: without regard to letter case.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Each file below a folder: its path relative to the folder, parts separated
// by "\", and its bytes.
using Tree = std::map<std::string, std::string, NoCase>;

Tree ReadTree(const std::string& folder);
// Throws a robot::Failure naming the first file that is missing, extra or
// different (with the first byte that differs).
void ExpectTree(const Tree& found, const Tree& expected, const std::string& where);

// What a folder holds, to tell whether a run changed anything there: each
// entry's relative path, with size and time of last write for files.
// Folders count by name only, since the system touches their times itself.
using Snapshot = std::map<std::string, std::string, NoCase>;
// With leaveOut (a folder below folder, or empty) and its contents left out.
Snapshot TakeSnapshot(const std::string& folder, bool recursive, const std::string& leaveOut = "");
void ExpectUnchanged(const Snapshot& before, const Snapshot& after, const std::string& where);

// A scenario's own h4rx: a copy of the program in a folder that the scenario
// controls, with gzip_win.exe beside it or not (h4rx looks for its
// decompressor in its own folder). Everything the scenario writes stays below
// the root, which starts empty on every run.
class Stage {
public:
    // gzipWin empty: no decompressor beside the program.
    Stage(const std::string& root, const std::string& h4rx, const std::string& gzipWin);

    const std::string& Root() const { return root_; }  // ends in "\"
    const std::string& Program() const { return program_; }
    // A fresh, empty folder below the root (name may hold "\"); the path ends in "\".
    std::string Folder(const std::string& name) const;
    // A file below the root holding bytes; returns its path.
    std::string File(const std::string& name, const std::string& bytes) const;
    // A copy of another program below the root, for instance a stand-in decompressor.
    std::string CopyProgram(const std::string& from, const std::string& name) const;

private:
    std::string root_;
    std::string program_;
};

}  // namespace workspace
