// The folder an extraction writes into, reached by the naming rules' paths:
// relative to the folder, parts separated by "\" (or "/"), in ANSI. Every
// output is written under a temporary name in its target's folder (or, on
// Linux, under no name at all) and named once complete, so that no
// half-written file ever carries a real name.
//
// The tree is the one Windows makes. On Linux that means: names become UTF-8
// as Windows converts them; a doubled separator collapses; each part matches
// an existing folder or file without regard to case, and the spelling first
// written wins; names Windows refuses (control characters, "*?<>|\":") are
// refused; trailing dots and spaces of a file name are dropped, as Windows
// drops them. Symbolic links below the folder are never followed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class PendingFile;

class OutputFolder {
public:
    // root: the folder as the user named it, in the system's own form.
    explicit OutputFolder(const std::string& root);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Creates the folder with its missing parents; false with error set when it cannot.
    bool Prepare(std::string& error);

    // Creates the folder path (a folder path ending in "\", or empty) with its
    // missing parts; a failure shows when a file is created in it.
    void MakeFolders(const std::string& folder);
    // True only for a file (or a link, which is never followed).
    bool FileExists(const std::string& path);
    // A new, empty file under a temporary name in folder; null with error set
    // when it cannot be created.
    std::unique_ptr<PendingFile> Create(const std::string& folder, std::string& error);
    // Puts the finished file in place as path; a file already there (in any
    // letter case) is replaced and keeps its spelling. False with error set
    // when it cannot; the temporary file is then removed.
    bool Commit(std::unique_ptr<PendingFile> file, const std::string& path, std::string& error);
    // Removes the file at path, if there is one.
    void Remove(const std::string& path);

    // The path as the user's system shows it (the folder as given, then the parts).
    std::string Shown(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// An output being written. Removed again unless committed.
class PendingFile {
public:
    virtual ~PendingFile() = default;
    // False with error set when the system refuses the bytes (a full disk).
    virtual bool Write(const uint8_t* bytes, size_t count, std::string& error) = 0;
    // Empties the file to write it again.
    virtual bool Truncate(std::string& error) = 0;
};
