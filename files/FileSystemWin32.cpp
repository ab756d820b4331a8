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
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (FolderExists(folder)) return true;
    // The folder first, its parents only where one is missing: the system's
    // answer for the folder itself names what is wrong, which a later test
    // of its existence would overwrite.
    if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
    DWORD code = GetLastError();
    // A drive ("C:") or a share that does not exist has no parent left to try.
    const size_t cut = folder.find_last_of("\\/");
    if (code == ERROR_PATH_NOT_FOUND && cut != std::string::npos && cut > 0) {
        if (!ForceFolders(folder.substr(0, cut))) {
            // A file in the parent's place: the system's word for the folder
            // itself (no such path), not "already exists".
            if (GetLastError() == ERROR_ALREADY_EXISTS) SetLastError(code);
            return false;
        }
        if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
        code = GetLastError();
    }
    // Another program may have made it in the meantime.
    if (code == ERROR_ALREADY_EXISTS && FolderExists(folder)) return true;
    SetLastError(code);
    return false;
}

bool EraseFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != 0;
}

namespace {

bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access asked for: the identity only, whoever holds the file open.
    const HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool NativeFolderExists(const std::string& path) {
    return FolderExists(path);
}

bool ForceNativeFolders(const std::string& path) {
    return ForceFolders(path);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return IdentityOf(a, first) && IdentityOf(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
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
