// The one rule for an output that did not come out whole: it is removed, so
// that nothing half-written stays under a name a user would take for a
// result. Every writer of outputs holds one until its file is complete: the
// window's copy through its file slot, and the temporary files of the command
// line and of the decompressor.
#pragma once

#include <string>

class PartialOutput {
public:
    // path: the file as the system names it; nothing happens until the end.
    explicit PartialOutput(std::string path) : path_(std::move(path)) {}
    // Removes the file unless it was kept. The file must be closed by then:
    // Windows does not remove an open file.
    ~PartialOutput();
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;

    // The file is complete (or was given another name): it stays.
    void Keep() { kept_ = true; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool kept_ = false;
};
