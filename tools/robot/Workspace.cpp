// Folder trees read, compared and snapshotted through the file system, and
// the scenario's own copy of the program.
#include "Workspace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "Robot.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TreeReader.h"
#include "testsupport/WindowsPaths.h"

namespace workspace {

namespace fs = std::filesystem;

namespace {

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

std::string Relative(const fs::path& path, const fs::path& root) {
    return fixture::WithBackslashes(path.lexically_relative(root).string());
}

// A folder's full path without a trailing "\", so that paths below it are relative to it.
fs::path FolderPath(const std::string& folder) {
    std::string path = robot::WindowsPath(folder);
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

std::string Quoted(const std::string& text, size_t limit = 60) {
    std::string shown;
    for (char c : text.substr(0, limit)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            shown += hex;
        }
    }
    return "\"" + shown + (text.size() > limit ? "...\"" : "\"");
}

// Where two byte strings part, for a failure that shows it.
std::string Difference(const std::string& found, const std::string& expected) {
    size_t at = 0;
    while (at < found.size() && at < expected.size() && found[at] == expected[at]) ++at;
    return std::to_string(found.size()) + " bytes, expected " + std::to_string(expected.size()) +
           "; they differ from byte " + std::to_string(at) + ": " + Quoted(found.substr(at)) +
           " instead of " + Quoted(expected.substr(at));
}

}  // namespace

bool NoCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

Tree ReadTree(const std::string& folder) {
    Tree tree;
    for (auto& [path, bytes] : fixture::TreeOf(FolderPath(folder).string()))
        if (path.back() != '/') tree[fixture::WithBackslashes(path)] = std::move(bytes);
    return tree;
}

void ExpectTree(const Tree& found, const Tree& expected, const std::string& where) {
    for (const auto& [path, bytes] : expected) {
        const auto at = found.find(path);
        if (at == found.end())
            throw robot::Failure("no file " + path + " in " + where + " (" +
                                 std::to_string(found.size()) + " files there, " +
                                 std::to_string(expected.size()) + " expected)");
        if (at->second != bytes)
            throw robot::Failure(where + path + " holds " + Difference(at->second, bytes));
    }
    for (const auto& entry : found)
        if (!expected.contains(entry.first))
            throw robot::Failure("an unexpected file " + entry.first + " in " + where);
}

Snapshot TakeSnapshot(const std::string& folder, bool recursive, const std::string& leaveOut) {
    const fs::path root = FolderPath(folder);
    const std::string skipped = leaveOut.empty() ? "" : Relative(FolderPath(leaveOut), root);
    Snapshot snapshot;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file())
            snapshot[Relative(e.path(), root)] =
                std::to_string(e.file_size()) + " bytes, written " +
                std::to_string(e.last_write_time().time_since_epoch().count());
        else
            snapshot[Relative(e.path(), root)] = "folder";
    };
    if (!recursive) {
        for (const fs::directory_entry& e : fs::directory_iterator(root)) take(e);
        return snapshot;
    }
    for (auto walk = fs::recursive_directory_iterator(root); walk != fs::end(walk); ++walk) {
        if (!skipped.empty() && SamePath(Relative(walk->path(), root), skipped)) {
            walk.disable_recursion_pending();
            continue;
        }
        take(*walk);
    }
    return snapshot;
}

void ExpectUnchanged(const Snapshot& before, const Snapshot& after, const std::string& where) {
    for (const auto& [path, state] : after) {
        const auto was = before.find(path);
        if (was == before.end()) throw robot::Failure("something new in " + where + ": " + path);
        if (was->second != state)
            throw robot::Failure("in " + where + ", " + path + " changed: " + was->second +
                                 ", now " + state);
    }
    for (const auto& entry : before)
        if (!after.contains(entry.first))
            throw robot::Failure("in " + where + ", " + entry.first + " is gone");
}

Stage::Stage(const std::string& root, const std::string& h4rx, const std::string& gzipWin)
    : root_(WithSlash(robot::WindowsPath(root))) {
    std::error_code error;
    fs::remove_all(root_, error);
    if (error) throw robot::Failure("cannot empty " + root_ + ": " + error.message());
    const std::string folder = Folder("program");
    program_ = folder + "h4rx.exe";
    fs::copy_file(robot::WindowsPath(h4rx), program_);
    if (!gzipWin.empty()) fs::copy_file(robot::WindowsPath(gzipWin), folder + "gzip_win.exe");
}

std::string Stage::Folder(const std::string& name) const {
    const std::string folder = root_ + name + "\\";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (error) throw robot::Failure("cannot make the folder " + folder + ": " + error.message());
    return folder;
}

std::string Stage::File(const std::string& name, const std::string& bytes) const {
    const std::string path = root_ + name;
    if (!fixture::WriteFileBytes(path, bytes)) throw robot::Failure("cannot write " + path);
    return path;
}

std::string Stage::CopyProgram(const std::string& from, const std::string& name) const {
    const fs::path to = root_ + name;
    fs::create_directories(to.parent_path());
    fs::copy_file(robot::WindowsPath(from), to, fs::copy_options::overwrite_existing);
    return to.string();
}

}  // namespace workspace
