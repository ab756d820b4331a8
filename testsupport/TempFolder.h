// A fresh, empty folder for one test, removed again at its end. It is named
// after the running test, so that tests run side by side never share one and
// a folder left by a crash says whose it was.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
public:
    // suffix tells apart the folders of one test.
    explicit TempFolder(const std::string& suffix = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing separator.
    std::string Path() const { return (path_ / "").string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
