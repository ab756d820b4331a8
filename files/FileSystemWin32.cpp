// Win32 backend of the extraction run's file-system calls.
#include <windows.h>

#include "files/FileSystem.h"
#include "files/ScopedHandle.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string NativePath(const std::string& path) {
    return path;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceFolders(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    if (folder.empty()) return false;
    if (FolderExists(folder)) return true;
    // A drive ("C:") or a share that does not exist has no parent left to try.
    const size_t cut = folder.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0 && !ForceFolders(folder.substr(0, cut))) return false;
    // Another program may have made it in the meantime.
    return CreateDirectoryA(folder.c_str(), nullptr) || FolderExists(folder);
}

bool EraseFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != 0;
}

std::optional<FileStamp> FileStampOf(const std::string& path) {
    // Only the attributes are read, and every other program keeps its access.
    const ScopedHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    FILE_BASIC_INFO times{};
    LARGE_INTEGER size{};
    if (!file.IsValid() ||
        !GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &times, sizeof times) ||
        (times.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(file.Get(), &size))
        return std::nullopt;
    return FileStamp{size.QuadPart, times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
}
