// The pending file on Windows: a temporary name beside the target, then a
// rename over it, which MoveFileEx does in one step on one volume.
#include <windows.h>

#include "files/IoError.h"
#include "files/PendingFile.h"
#include "files/PendingName.h"

namespace {

int32_t LastError() {
    // A write that moved nothing without a failure still did not write.
    const DWORD code = GetLastError();
    return static_cast<int32_t>(code != 0 ? code : ERROR_WRITE_FAULT);
}

}  // namespace

// Creates a file no other file has the name of, in folder.
PendingFile::Created PendingFile::CreateUnique(const std::string& folder, uintptr_t seed) {
    for (uintptr_t n = seed;; ++n) {
        std::string path = folder + PendingName(GetCurrentProcessId(), n % 1000000007u);
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return {file, std::move(path)};
        if (GetLastError() != ERROR_FILE_EXISTS) throw IoError(LastError(), path);
    }
}

// The object's address tells the pending files of one process apart.
PendingFile::PendingFile(const std::string& folder)
    : PendingFile(CreateUnique(folder, reinterpret_cast<uintptr_t>(this))) {}

PendingFile::PendingFile(Created created)
    : partial_(std::move(created.path)), file_(created.file) {}

PendingFile::~PendingFile() = default;

void PendingFile::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
        if (!WriteFile(file_.Get(), bytes, chunk, &written, nullptr) || written == 0)
            throw IoError(LastError(), partial_.Path());
        bytes += written;
        count -= written;
    }
}

bool PendingFile::CopyFrom(intptr_t, int64_t, int64_t) {
    return false;  // the caller copies, through its own buffer
}

void PendingFile::Truncate() {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(file_.Get(), zero, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.Get()))
        throw IoError(LastError(), partial_.Path());
}

void PendingFile::Commit(const std::string& target) {
    const HANDLE file = file_.Get();
    file_.Release();
    if (!CloseHandle(file) ||
        !MoveFileExA(partial_.Path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw IoError(LastError(), target);
    partial_.Keep();
}

std::unique_ptr<PendingFile> PendingFileFor(const std::string& path) {
    const size_t end = path.find_last_of("\\/:");
    return std::make_unique<PendingFile>(end == std::string::npos ? std::string(".\\")
                                                                  : path.substr(0, end + 1));
}

void CommitAs(std::unique_ptr<PendingFile> file, const std::string& path) {
    file->Commit(path);
}
