// The output folder on Windows: the system itself compares names without
// regard to case and drops trailing dots and spaces; what is left to do is
// keep an existing file's spelling when it is replaced.
#include <windows.h>

#include "archive/OsFile.h"
#include "cli/Console.h"
#include "cli/OutputFolder.h"
#include "extract/FileSystem.h"
#include "text/TextHelpers.h"

namespace {

std::string ErrorText(DWORD code) {
    return OsErrorText(static_cast<int32_t>(code));
}

class Win32PendingFile : public PendingFile {
public:
    Win32PendingFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
    ~Win32PendingFile() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        if (!committed_) DeleteFileA(path_.c_str());
    }

    bool Write(const uint8_t* bytes, size_t count, std::string& error) override {
        while (count > 0) {
            DWORD written = 0;
            if (!WriteFile(file_, bytes, static_cast<DWORD>(count), &written, nullptr) ||
                written == 0) {
                error = ErrorText(GetLastError());
                return false;
            }
            bytes += written;
            count -= written;
        }
        return true;
    }

    bool Truncate(std::string& error) override {
        LARGE_INTEGER zero{};
        if (SetFilePointerEx(file_, zero, nullptr, FILE_BEGIN) && SetEndOfFile(file_)) return true;
        error = ErrorText(GetLastError());
        return false;
    }

    bool MoveTo(const std::string& target, std::string& error) {
        const BOOL closed = CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        if (!closed || !MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            error = ErrorText(GetLastError());
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    HANDLE file_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace

struct OutputFolder::State {
    std::string root;  // ends in "\"
    unsigned long counter = 0;
};

OutputFolder::OutputFolder(const std::string& root) : state_(std::make_unique<State>()) {
    state_->root = WithTrailingBackslash(root.empty() ? "." : root);
}

OutputFolder::~OutputFolder() = default;

bool OutputFolder::Prepare(std::string& error) {
    if (FolderExists(state_->root) || ForceFolders(state_->root)) return true;
    error = ErrorText(GetLastError());
    return false;
}

void OutputFolder::MakeFolders(const std::string& folder) {
    if (!folder.empty() && !FolderExists(state_->root + folder))
        ForceFolders(state_->root + folder);
}

bool OutputFolder::FileExists(const std::string& path) {
    return !path.empty() && ::FileExists(state_->root + path);
}

std::unique_ptr<PendingFile> OutputFolder::Create(const std::string& folder, std::string& error) {
    for (;;) {
        const std::string temp = state_->root + folder + ".h4rx-" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++state_->counter) + ".tmp";
        const HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return std::make_unique<Win32PendingFile>(file, temp);
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS) {
            error = ErrorText(code);
            return nullptr;
        }
    }
}

bool OutputFolder::Commit(std::unique_ptr<PendingFile> file, const std::string& path,
                          std::string& error) {
    auto& pending = static_cast<Win32PendingFile&>(*file);
    std::string target = state_->root + path;
    // A file already there keeps its spelling: look it up, unless the name
    // holds wildcards, which no file name can.
    if (target.find_first_of("*?") == std::string::npos) {
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA(target.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                target = target.substr(0, target.find_last_of("\\/") + 1) + found.cFileName;
        }
    }
    return pending.MoveTo(target, error);
}

void OutputFolder::Remove(const std::string& path) {
    if (!path.empty()) EraseFile(state_->root + path);
}

std::string OutputFolder::Shown(const std::string& path) const {
    return ::Shown(state_->root + path);
}
